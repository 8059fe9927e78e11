/*
 * Builds the console layer from its layouts and turns taps on rows into commands. A tap on a
 * command row copies its table entry into m_Current and resets m_Chosen; picking a value or typing
 * then fills m_Chosen, and the send button passes both to RunCommand, whose reply goes to the log
 * and the message text. Rows carry their meaning as property text in their user data, which the
 * tap handlers read back. The touch listener is registered in init and must be removed before the
 * layer goes, because its callbacks hold a raw pointer to it.
 */
#include "console/ConsoleImpl.h"

#include <algorithm>
#include <set>

#include "common/Singleton.h"
#include "console/ConsoleHooks.h"
#include "data/CfgGeneral.h"
#include "data/NodeUserDataHelper.h"
#include "data/TableLevel.h"
#include "data/TablePlayerRole.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "player/UserData.h"
#include "services/Ad.h"

namespace {

const engine::Color3B kLightBlue(173, 216, 230);
const engine::Color3B kBlack(0, 0, 0);
// The spelling matters: RunCommand takes exactly "True" as on.
const char* const kSwitches[] = {"True", "False"};

// Puts a backslash before each quote and backslash, so a"b becomes a\"b and can't end the quoted
// property early in a row's user data.
std::string Quoted(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// A name outside these four changes nothing, so a new switch needs a branch here as well as in
// CommandTable and RunCommand.
void SetGeneralFlag(const std::string& name, bool value) {
  CfgGeneral* g = Singleton<CfgGeneral>::GetInstance();
  if (name == "LevelLimit") g->LevelLimit = value;
  else if (name == "NotSettleOnPassedLevel") g->NotSettleOnPassedLevel = value;
  else if (name == "NoLotteryOnPassedLevel") g->NoLotteryOnPassedLevel = value;
  else if (name == "ShowDegrade") g->ShowDegrade = value;
}

}  // namespace

ConsoleImpl::ConsoleImpl() = default;

ConsoleImpl::~ConsoleImpl() {
  // Covers a layer destroyed without onExit having run, for example one that never entered a
  // scene; onExit clears the pointer, so the listener isn't removed twice.
  if (m_Listener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_Listener.get());
}

// Each command gets a single parameter named "1". An empty value list offers no rows, but a value
// can still be typed, as SetCurrentLevel needs.
std::vector<CommandItem> ConsoleImpl::CommandTable() {
  auto item = [](const char* name, std::vector<std::string> values) {
    CommandItem c;
    c.Name = name;
    c.Params["1"] = std::move(values);
    return c;
  };
  std::vector<std::string> sw(std::begin(kSwitches), std::end(kSwitches));
  return {item("ShowFps", sw),          item("GetAllRoles", {}),        item("DeleteAllRoles", {}),
          item("SetCurrentLevel", {}),  item("LevelLimit", sw),         item("NotSettleOnPassedLevel", sw),
          item("NoLotteryOnPassedLevel", sw), item("ShowDegrade", sw), item("ShowVideo", {}),
          item("ShowAd", {}),           item("ShowFullScreen", {})};
}

// Uses no layer state, so it can run without a console on screen. Each path returns the line to
// show, failures included.
std::string ConsoleImpl::RunCommand(const std::string& name, const CommandItem& chosen) {
  // Switches compare exactly: "true" or no value at all mean off.
  const std::string value = chosen.Value("1");
  const bool on = value == "True";
  UserData* user = Singleton<UserData>::GetInstance();
  if (name == "ShowFps") {
    engine::Director::getInstance()->setDisplayStats(on);
    return std::string("ShowFps: ") + (on ? "on" : "off");
  }
  if (name == "GetAllRoles") {
    // Works on a copy, so roles already owned keep their RoleInfo and only missing ids containing
    // "Role" are added.
    UserData::RoleMap roles = user->GetOwnedRoles();
    int added = 0;
    for (const auto& [id, row] : *TablePlayerRole::GetInstance())
      if (id.find("Role") != std::string::npos && !roles.count(id)) {
        roles.emplace(id, RoleInfo(id, 1));
        ++added;
      }
    user->SetConsoleOwnedRoles(roles);
    ConsoleHooks::Get().RefreshLevelStart();
    return "GetAllRoles: " + std::to_string(added) + " added (not saved)";
  }
  if (name == "DeleteAllRoles") {
    user->SetConsoleOwnedRoles({});
    ConsoleHooks::Get().RefreshLevelStart();
    return "DeleteAllRoles: none owned (not saved)";
  }
  if (name == "SetCurrentLevel") {
    // The level is looked up before anything is stored, so an unknown id leaves the current level
    // and the map alone.
    if (!TableLevel::GetInstance()->Find(value)) return "SetCurrentLevel: there is no level \"" + value + "\"";
    user->SetConsoleCurrentLevel(value);
    ConsoleHooks::Get().RefreshWorldMap();
    return "SetCurrentLevel: " + value + " (not saved)";
  }
  if (name == "LevelLimit" || name == "NotSettleOnPassedLevel" || name == "NoLotteryOnPassedLevel" ||
      name == "ShowDegrade") {
    SetGeneralFlag(name, on);
    return name + ": " + (on ? "true" : "false") + " (in memory)";
  }
  if (name == "ShowVideo") {
    bool has = Ad::HasVideo();
    engine::logInfo("console", has ? "HasVideo:true" : "HasVideo:false");
    // A video another screen started keeps its reward.
    if (Ad::HasPendingVideoCallback()) return "ShowVideo: a video is already playing for a reward; not started";
    // The empty callback means a video started from here grants nothing when it ends.
    Ad::PlayVideo([] {});
    return std::string("ShowVideo: HasVideo:") + (has ? "true" : "false");
  }
  if (name == "ShowAd") {
    Ad::ShowAd();
    return "ShowAd";
  }
  if (name == "ShowFullScreen") {
    Ad::ShowFullScreen();
    return "ShowFullScreen";
  }
  return name.empty() ? "choose a command first" : "unknown command " + name;
}

// Only a failed base init or a missing main layout makes this fail. The other parts are optional:
// a node that is absent or of the wrong type leaves a null pointer, which the later methods test
// before use.
bool ConsoleImpl::init() {
  if (!engine::Node::init()) return false;
  engine::Node* layout = engine::CSLoader::createNode(kLayout);
  if (!layout) {
    engine::logError("console", std::string("console layout missing: ") + kLayout);
    return false;
  }
  m_Layout = layout;
  addChild(layout);
  setName("Console");
  // Compares the layout root first, so a name carried by the root itself is found too.
  auto find = [&](const char* name) { return layout->getName() == name ? layout : layout->findChildByNameBreadthFirst(name); };
  auto size = engine::Director::getInstance()->getVisibleSize();
  if (engine::Node* main = find("loMain")) main->setContentSize(size);
  m_Commands = dynamic_cast<engine::ui::ScrollView*>(find("svCommand"));
  m_Values = dynamic_cast<engine::ui::ScrollView*>(find("svParamOptions"));
  m_ParamNames = find("ParamNameSelection");
  m_InputCommand = dynamic_cast<engine::ui::TextField*>(find("InputCommand"));
  m_Param = dynamic_cast<engine::ui::TextField*>(find("tfParam"));
  m_Message = dynamic_cast<engine::ui::Text*>(find("txtMessage"));
  if (auto* close = dynamic_cast<engine::ui::Widget*>(find("btnClose")))
    close->addClickEventListener([this](engine::Ref*) { OnBtnCloseClicked(); });
  if (auto* send = dynamic_cast<engine::ui::Widget*>(find("btnSendCommand")))
    send->addClickEventListener([this](engine::Ref*) { OnClickSendCommand(); });
  if (m_Param)
    m_Param->addEventListener([this](engine::Ref*, engine::ui::TextField::EventType type) {
      if (type == engine::ui::TextField::EventType::INSERT_TEXT ||
          type == engine::ui::TextField::EventType::DELETE_BACKWARD)
        OnParamInput();
    });
  if (m_ParamNames)
    for (engine::Node* entry : m_ParamNames->getChildren()) {
      // The parameter name comes from the entry's "Name" property, or from the node name when
      // there is none. The click handler captures it by value because it outlives this loop.
      std::string param = NodeUserDataHelper::GetKvg(entry).Get("Name", entry->getName());
      if (auto* w = dynamic_cast<engine::ui::Widget*>(entry)) {
        w->setTouchEnabled(true);
        w->addClickEventListener([this, entry, param](engine::Ref*) { OnParamNameClicked(entry, param); });
      }
    }

  // Taps on rows are told from drags by the distance moved; the scroll
  // views still get every touch.
  m_Listener = engine::EventListenerTouchOneByOne::create();
  m_Listener->setSwallowTouches(false);
  m_Listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return OnTouchBegan(t, e); };
  m_Listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { OnTouchMoved(t, e); };
  m_Listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { OnTouchEnded(t, e); };
  // This registration isn't given the node, so the layer removes the listener itself in onExit or
  // the destructor.
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_Listener.get(), -1);

  InitCommands();
  return true;
}

// The listener is created only in init, so a layer that has left its scene gets no row taps if
// added again; AppConsole::Show makes a new layer each time.
void ConsoleImpl::onExit() {
  if (m_Listener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_Listener.get());
  m_Listener = nullptr;
  engine::Node::onExit();
}

// Makes an unselected row that has no parent yet; the caller adds it to a view. Null means the row
// layout is missing, and callers then skip that row.
engine::Node* ConsoleImpl::NewRow(const std::string& name, const std::string& text, const std::string& userData) {
  engine::Node* row = engine::CSLoader::createNode(kRowLayout);
  if (!row) {
    engine::logError("console", std::string("command row layout missing: ") + kRowLayout);
    return nullptr;
  }
  row->setName(name);
  row->setUserData(userData);
  if (auto* label = dynamic_cast<engine::ui::Text*>(row->findChildByNameBreadthFirst("txt"))) label->setString(text);
  Colour(row, false);
  return row;
}

// The row must not be null. A row that isn't a Layout keeps its background, and one without a
// "txt" label changes only its background.
void ConsoleImpl::Colour(engine::Node* row, bool selected) {
  if (auto* panel = dynamic_cast<engine::ui::Layout*>(row)) {
    panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(selected ? kBlack : kLightBlue);
  }
  if (auto* label = dynamic_cast<engine::ui::Text*>(row->findChildByNameBreadthFirst("txt")))
    label->setTextColor(selected ? engine::Color4B(255, 255, 255, 255) : engine::Color4B(0, 0, 0, 255));
}

namespace {
// Rows top-down from 50 below the top, 55 apart; the inner height fits them
// or the view, whichever is larger.
void PlaceRows(engine::ui::ScrollView* view, const std::vector<engine::Node*>& rows) {
  float viewHeight = view->getContentSize().height;
  // The empty case is tested first because size() - 1 would wrap around. Eleven rows need 50 + 550
  // + 30 = 630.
  float need = rows.empty() ? 0.f : 50.f + 55.f * static_cast<float>(rows.size() - 1) + 30.f;
  float height = std::max(need, viewHeight);
  view->setInnerContainerSize(engine::Size(view->getContentSize().width, height));
  // Heights count up from the bottom, so rows are placed by subtracting from the top: at height
  // 630 the first of eleven sits at 580 and the last at 30.
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i]->setPosition(view->getContentSize().width / 2, height - 50.f - 55.f * static_cast<float>(i));
  view->jumpToTop();
}
}  // namespace

void ConsoleImpl::InitCommands() {
  // Filled before the view is checked, so OnCommandItemClicked can find commands even when the
  // layout has no list.
  m_Table = CommandTable();
  if (!m_Commands) return;
  m_Commands->removeAllChildren();
  std::vector<engine::Node*> rows;
  for (const auto& c : m_Table) {
    // OnTouchEnded reads Cmd back from this text to learn which command was tapped.
    std::string data = "Command(Cmd=\"" + Quoted(c.Name) + "\", Text=\"" + Quoted(c.Name) + "\")";
    if (engine::Node* row = NewRow("Cmd" + c.Name, c.Name, data)) {
      m_Commands->addChild(row);
      rows.push_back(row);
    }
  }
  PlaceRows(m_Commands, rows);
}

// Selects a command and shows its parameter "1". An unknown name returns early and leaves the
// earlier selection as it was.
void ConsoleImpl::OnCommandItemClicked(const std::string& name) {
  auto it = std::find_if(m_Table.begin(), m_Table.end(), [&](const CommandItem& c) { return c.Name == name; });
  if (it == m_Table.end()) return;
  if (m_InputCommand) m_InputCommand->setString(name);
  // Drops the values picked for the previous command, so they can't be sent with this one.
  m_Chosen.Clear();
  m_Chosen.Name = name;
  m_Current = *it;
  if (m_Commands)
    for (engine::Node* row : m_Commands->getInnerContainer()->getChildren())
      Colour(row, NodeUserDataHelper::GetKvg(row).Get("Cmd") == name);
  // Stays null when no entry stands for "1"; then no entry is highlighted, but the values are
  // still listed.
  engine::Node* first = nullptr;
  if (m_ParamNames)
    for (engine::Node* entry : m_ParamNames->getChildren())
      if (NodeUserDataHelper::GetKvg(entry).Get("Name", entry->getName()) == "1") first = entry;
  OnParamNameClicked(first, "1");
}

// Makes this the parameter being edited: highlights its entry, rebuilds the value rows from
// m_Current and puts the value chosen so far, if any, in the edit field.
void ConsoleImpl::OnParamNameClicked(engine::Node* sender, const std::string& paramName) {
  m_ParamName = paramName;
  if (m_ParamNames)
    for (engine::Node* entry : m_ParamNames->getChildren()) Colour(entry, entry == sender);
  if (m_Values) {
    m_Values->removeAllChildren();
    std::vector<engine::Node*> rows;
    // Before a command is selected m_Current has no parameters, so the list is just emptied.
    auto it = m_Current.Params.find(paramName);
    if (it != m_Current.Params.end())
      for (const auto& value : it->second) {
        std::string data = "Param(ParamName=\"" + Quoted(paramName) + "\", ParamValue=\"" + Quoted(value) + "\")";
        if (engine::Node* row = NewRow("Value" + value, value, data)) {
          m_Values->addChild(row);
          rows.push_back(row);
        }
      }
    PlaceRows(m_Values, rows);
  }
  if (m_Param) m_Param->setString(m_Chosen.Value(paramName));
}

void ConsoleImpl::OnClickParamValue(const std::string& paramName, const std::string& value) {
  if (m_Values)
    for (engine::Node* row : m_Values->getInnerContainer()->getChildren()) {
      auto kvg = NodeUserDataHelper::GetKvg(row);
      Colour(row, kvg.Get("ParamName") == paramName && kvg.Get("ParamValue") == value);
    }
  // Replaces the list with one element, because CommandItem::Value reads only the front.
  m_Chosen.Params[paramName] = {value};
  if (m_Param) m_Param->setString(value);
}

// Typed text replaces the chosen value and isn't checked against the offered ones: typing 12 for
// parameter "1" stores {"12"}. Input before a parameter is selected is ignored.
void ConsoleImpl::OnParamInput() {
  if (!m_Param || m_ParamName.empty()) return;
  m_Chosen.Params[m_ParamName] = {m_Param->getString()};
}

// With no command selected the name is empty, and RunCommand answers "choose a command first".
void ConsoleImpl::OnClickSendCommand() { ShowMessage(RunCommand(m_Current.Name, m_Chosen)); }

// The reply is kept and logged even when the layout has no message text.
void ConsoleImpl::ShowMessage(const std::string& text) {
  m_LastMessage = text;
  engine::logInfo("console", text);
  if (m_Message) m_Message->setString(text);
}

void ConsoleImpl::OnBtnCloseClicked() {
  // Removing the layer from its own click is safe: the engine defers it.
  engine::RefPtr<engine::Node> keep(this);
  // The local reference lasts until the method returns, so the layer isn't destroyed while its own
  // code is running.
  removeFromParent();
}

engine::Node* ConsoleImpl::RowAt(engine::ui::ScrollView* view, const engine::Vec2& point) {
  // The view is tested first because rows scrolled outside its bounds still have positions a touch
  // could hit.
  if (!view || !view->hitTest(point)) return nullptr;
  for (engine::Node* row : view->getInnerContainer()->getChildren())
    if (auto* w = dynamic_cast<engine::ui::Widget*>(row); w && row->isVisible() && w->hitTest(point)) return row;
  return nullptr;
}

bool ConsoleImpl::OnTouchBegan(engine::Touch* touch, engine::Event*) {
  // Declines touches while the layer is hidden or not running, so they can't select rows.
  if (!isRunning() || !isVisible()) return false;
  m_TouchStart = touch->getLocation();
  return true;
}

// Nothing to do during the move; OnTouchEnded compares only the start and end points.
void ConsoleImpl::OnTouchMoved(engine::Touch*, engine::Event*) {}

void ConsoleImpl::OnTouchEnded(engine::Touch* touch, engine::Event*) {
  engine::Vec2 end = touch->getLocation();
  float dx = end.x - m_TouchStart.x, dy = end.y - m_TouchStart.y;
  // Compares squared distance, so the limit is 10 units: an offset of (6, 8) gives exactly 100 and
  // is still a tap, (8, 7) gives 113 and is a drag. A touch that wanders off and returns near its
  // start also counts as a tap.
  if (dx * dx + dy * dy > 100.f) return;
  // Command rows are tried first, and a hit there ends the search, so one tap never selects both a
  // command and a value.
  if (engine::Node* row = RowAt(m_Commands, end)) {
    OnCommandItemClicked(NodeUserDataHelper::GetKvg(row).Get("Cmd"));
    return;
  }
  if (engine::Node* row = RowAt(m_Values, end)) {
    auto kvg = NodeUserDataHelper::GetKvg(row);
    OnClickParamValue(kvg.Get("ParamName"), kvg.Get("ParamValue"));
  }
}
