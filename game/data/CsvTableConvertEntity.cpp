/*
 * Describes how a row of config/entity.csv fills a CiEntity and ties that path to TableEntity.
 * Columns are bound with CsvBind except ConnectableToIds, which takes its reader from
 * CsvTableConvertRules.
 */
#include "data/CsvTableConvertEntity.h"

#include "data/CsvTableConvertRules.h"

const CsvColumnTable<CiEntity>& CsvTableConvertEntity::Columns() {
  using C = CiEntity;
  // ReadIdSet decides how the ConnectableToIds cell is split and stored, so a change to that
  // cell's format belongs in the rule. Replacing the entry with CsvBind would bypass it.
  static const CsvColumnTable<CiEntity> columns{
      CsvBind("Id", &C::Id),
      CsvBind("Color", &C::Color),
      CsvBind("IdSprite", &C::IdSprite),
      CsvBind("IdSpriteShadow", &C::IdSpriteShadow),
      CsvBind("AnimationId", &C::AnimationId),
      CsvBind("EffectId", &C::EffectId),
      CsvBind("AudioId", &C::AudioId),
      CsvBind("BoundingBoxRadius", &C::BoundingBoxRadius),
      CsvBind("BoundingBoxSize", &C::BoundingBoxSize),
      CsvBind("BoundingBoxCenterPosition", &C::BoundingBoxCenterPosition),
      CsvBind("HurtByExplosionEnabled", &C::HurtByExplosionEnabled),
      CsvBind("HurtByImpactEnabled", &C::HurtByImpactEnabled),
      CsvBind("CanImpactDie", &C::CanImpactDie),
      CsvBind("Hp", &C::Hp),
      CsvBind("HpMax", &C::HpMax),
      CsvBind("FallEnabled", &C::FallEnabled),
      CsvBind("ConnectFirst", &C::ConnectFirst),
      CsvColumn<C>{"ConnectableToIds", CsvTableConvertRules::ReadIdSet(&C::ConnectableToIds)},
      CsvBind("FormNames", &C::FormNames),
      CsvBind("AdditionalData", &C::AdditionalData),
  };
  return columns;
}

QM_CONFIG_TABLE("config/entity.csv", CsvTableConvertEntity, TableEntity);
