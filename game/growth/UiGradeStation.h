#pragma once
// The grade stations along the role-detail window's grade bar: one per
// threshold 1, 5, 10, 15, 20, reached once the grade is at least that, drawn
// in the colour of the role.
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"

class UiGradeStation {
 public:
  static const std::vector<int>& Thresholds();
  static bool IsReached(int threshold, int grade) { return grade >= threshold; }

  struct Station {
    engine::RefPtr<engine::Node> node;  // "GradeStation<threshold>"
    engine::RefPtr<engine::Node> bgUnreached;
    engine::RefPtr<engine::Node> bgsReached;  // one child per colour
    engine::RefPtr<engine::Node> reachedFlag;
    engine::RefPtr<engine::Node> txt;
    int threshold = 0;
  };

  // Finds "Stations" under the grade bar and every station under it; false
  // when a station is missing (the others still work).
  bool Init(engine::Node* gradeBar);
  void SetColor(const std::string& colour);
  void SetGrade(int grade);
  void SetGradeAnimately(int grade);

  // Keyed by the threshold in decimal.
  const std::map<std::string, Station>& GetStations() const { return stations_; }
  engine::Node* GetStationNode(int threshold) const;
  bool IsStationReached(int threshold) const;

 private:
  engine::RefPtr<engine::Node> root_;
  std::string colour_;
  int grade_ = 0;
  std::map<std::string, Station> stations_;
};
