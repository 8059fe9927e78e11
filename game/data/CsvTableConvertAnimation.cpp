/*
 * Describes how a row of config/animation.csv fills a CiAnimation and ties that path to
 * TableAnimation. SkeletonData gets its reader from CsvTableConvertRules::ReadLines, the other
 * columns from CsvBind.
 */
#include "data/CsvTableConvertAnimation.h"

#include "data/CsvTableConvertRules.h"

const CsvColumnTable<CiAnimation>& CsvTableConvertAnimation::Columns() {
  using C = CiAnimation;
  // Built on the first call and shared by later ones, so the returned reference stays valid
  // between conversions.
  static const CsvColumnTable<CiAnimation> columns{
      CsvBind("Id", &C::Id),
      CsvBind("AnimationNameMapping", &C::AnimationNameMapping),
      CsvBind("ArmatureDataName", &C::ArmatureDataName),
      CsvColumn<C>{"SkeletonData", CsvTableConvertRules::ReadLines(&C::SkeletonData)},
      CsvBind("SpineMix", &C::SpineMix),
      CsvBind("SpineSkins", &C::SpineSkins),
      CsvBind("CsbFilePath", &C::CsbFilePath),
      CsvBind("Rotation", &C::Rotation),
      CsvBind("Scale", &C::Scale),
  };
  return columns;
}

QM_CONFIG_TABLE("config/animation.csv", CsvTableConvertAnimation, TableAnimation);
