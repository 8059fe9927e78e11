<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="props" tilewidth="16" tileheight="16" tilecount="2" columns="2">
 <image source="props.png" width="32" height="16"/>
 <tile id="0">
  <properties>
   <property name="Type" value="Block"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="Info" value="Type:Crate;Hp:2"/>
   <property name="Weight" type="int" value="3"/>
  </properties>
 </tile>
</tileset>
