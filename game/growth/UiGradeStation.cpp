/*
 * Draws the stations of the grade bar as reached or unreached for a given grade. Init collects the
 * nodes of each station, SetColor stores the colour, and SetGrade or SetGradeAnimately applies
 * both, the first at once and the second with fades. SetColor alone redraws nothing, so it must
 * come before the grade call that should show it.
 */
#include "growth/UiGradeStation.h"

#include "growth/GrowthUiHelper.h"

const std::vector<int>& UiGradeStation::Thresholds() {
  static const std::vector<int> thresholds{1, 5, 10, 15, 20};
  return thresholds;
}

bool UiGradeStation::Init(engine::Node* gradeBar) {
  stations_.clear();
  root_ = GrowthUiHelper::Find(gradeBar, "Stations");
  if (!root_) return false;
  bool complete = true;
  for (int t : Thresholds()) {
    engine::Node* node = GrowthUiHelper::Find(root_.get(), "GradeStation" + std::to_string(t));
    // A missing station is left out of the map, so the loops below skip it and GetStationNode
    // returns null for it.
    if (node == nullptr) {
      complete = false;
      continue;
    }
    Station s;
    s.node = node;
    s.bgUnreached = GrowthUiHelper::Find(node, "BgUnreached");
    s.bgsReached = GrowthUiHelper::Find(node, "BgsReached");
    s.reachedFlag = GrowthUiHelper::Find(node, "ReachedFlag");
    s.txt = GrowthUiHelper::Find(node, "txt");
    s.threshold = t;
    // Text keys sort as 1, 10, 15, 20, 5, so code that walks the map must not expect rising
    // thresholds.
    stations_[std::to_string(t)] = s;
  }
  return complete;
}

void UiGradeStation::SetColor(const std::string& colour) { colour_ = colour; }

engine::Node* UiGradeStation::GetStationNode(int threshold) const {
  auto it = stations_.find(std::to_string(threshold));
  return it == stations_.end() ? nullptr : it->second.node.get();
}

// Answers from the flag's visibility on screen, not from the stored grade; an unknown threshold or
// a missing flag counts as not reached.
bool UiGradeStation::IsStationReached(int threshold) const {
  auto it = stations_.find(std::to_string(threshold));
  if (it == stations_.end()) return false;
  const Station& s = it->second;
  return s.reachedFlag && s.reachedFlag->isVisible();
}

// Grade 12, for example, marks stations 1, 5 and 10 as reached and leaves 15 and 20 unreached.
void UiGradeStation::SetGrade(int grade) {
  grade_ = grade;
  for (auto& [key, s] : stations_) {
    if (IsReached(s.threshold, grade)) {
      GrowthUiHelper::ShowAt(s.txt.get(), false, 0);
      GrowthUiHelper::ShowAt(s.reachedFlag.get(), true, 255);
      GrowthUiHelper::ShowAt(s.bgUnreached.get(), false, 0);
      GrowthUiHelper::ShowAt(s.bgsReached.get(), true, 255);
      if (s.bgsReached) {
        for (engine::Node* child : s.bgsReached->getChildren()) {
          // Children are matched by node name, so just the one named after the colour stays
          // visible; if no name matches, the station shows no coloured background.
          const bool mine = child->getName() == colour_;
          GrowthUiHelper::ShowAt(child, mine, mine ? 255 : 0);
        }
      }
    } else {
      // The text is made visible but fully transparent. UiRoleDetal::Show follows SetGrade with an
      // animated refresh, which fades it in.
      GrowthUiHelper::ShowAt(s.txt.get(), true, 0);
      GrowthUiHelper::ShowAt(s.reachedFlag.get(), false, 0);
      GrowthUiHelper::ShowAt(s.bgsReached.get(), false, 0);
      GrowthUiHelper::ShowAt(s.bgUnreached.get(), true, 255);
    }
  }
}

// Makes the same choice per station as SetGrade, but with fades.
void UiGradeStation::SetGradeAnimately(int grade) {
  grade_ = grade;
  for (auto& [key, s] : stations_) {
    if (IsReached(s.threshold, grade)) {
      GrowthUiHelper::FadeOut(s.txt.get());
      GrowthUiHelper::FadeOut(s.bgUnreached.get());
      engine::Node* mine = nullptr;
      if (s.bgsReached) {
        for (engine::Node* child : s.bgsReached->getChildren()) {
          if (child->getName() == colour_) mine = child;
          else GrowthUiHelper::FadeOut(child);
        }
      }
      GrowthUiHelper::FadeIn(s.reachedFlag.get());
      // The container has to fade in along with the coloured child, because a child of a hidden
      // node is not drawn.
      GrowthUiHelper::FadeIn(s.bgsReached.get());
      GrowthUiHelper::FadeIn(mine);
    } else {
      GrowthUiHelper::FadeIn(s.txt.get());
      GrowthUiHelper::FadeIn(s.bgUnreached.get());
      GrowthUiHelper::FadeOut(s.reachedFlag.get());
      GrowthUiHelper::FadeOut(s.bgsReached.get());
    }
  }
}
