#pragma once
// The coloured grade bar of the role-detail window. Its length counts grade
// units from station 1 (one unit = a twentieth of the way from station 1 to
// station 20); the bars of the five colours share a clipping frame.
#include <map>
#include <string>

#include "engine/ClippingNode.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Types.h"
#include "growth/UiGradeStation.h"

class UiGradeProgressBar {
 public:
  static const std::vector<std::string>& Colours();

  // Finds "GradeBar" under the window root, builds the clipping and the
  // stations; false when the bar or a station is missing.
  bool Init(engine::Node* detailRoot);
  void InitClipping();
  void SetColor(const std::string& colour);
  void SetGrade(int grade);
  void SetGradeAnimately(int grade);
  // The current bar's size for a grade: its right end at station 1 plus
  // (grade + 2) units, 27 units at grade 20.
  engine::Size GetBarContentSizeByGrade(int grade) const;
  // Where the current bar's right end is, in world x.
  float GetBarEndWorldX() const;

  float GetUnitLength() const { return unitLength_; }
  engine::Vec2 GetStation1WorldPosition() const { return station1_; }
  engine::Node* GetCurrentBar() const { return current_.get(); }
  engine::Node* GetBar(const std::string& colour) const;
  UiGradeStation& GetStations() { return stations_; }

 private:
  engine::RefPtr<engine::Node> root_;
  engine::RefPtr<engine::ClippingNode> clipping_;
  std::map<std::string, engine::RefPtr<engine::Node>> bars_;
  engine::RefPtr<engine::Node> current_;
  UiGradeStation stations_;
  float unitLength_ = 0.f;
  engine::Vec2 station1_;
};
