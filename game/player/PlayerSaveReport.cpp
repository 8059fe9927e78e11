/*
 * Builds a plain-text report of the save files in one directory. Describe() passes a single stream
 * through one section function per file. Each section peeks at its file using the format of the
 * class that owns it, prints a status line, and stops there when neither the file nor its backup
 * gave a text. What is decoded goes into local objects, not the game's singletons, and unordered
 * collections are sorted so that equal contents print alike.
 */
#include "player/PlayerSaveReport.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <vector>

#include "common/GameClock.h"
#include "player/CountdownTimer.h"
#include "player/DaEnergyRecovery.h"
#include "player/DaUserData.h"
#include "player/EnergyRecovery.h"
#include "player/EnergyUnlimited.h"
#include "player/SaveTextHelper.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "player/UserDataKv2.h"

namespace {

// Names the state of the main file first and then what became of the backup, for example "damaged,
// shown from its .bak". The last line is reached only when the main file is not good and the
// backup was not used either.
std::string Status(const SaveFile::Loaded& l) {
  if (l.mainStatus == SaveFile::Status::Good) return "good";
  std::string main = l.mainStatus == SaveFile::Status::Missing ? "missing" : "damaged";
  if (l.source == SaveFile::Source::Backup) return main + ", shown from its .bak";
  return main + (l.backupStatus == SaveFile::Status::Damaged ? ", its .bak is damaged too" : ", no backup");
}

std::string UtcText(int64_t t) {
  std::tm tm = GameClock::UtcTime(t);
  char buf[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d UTC", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// Keeps the stored order, because in a list the order is part of the value; Joined below sorts
// instead.
std::string InOrder(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& s : list) out += (out.empty() ? "" : " ") + s;
  return out.empty() ? "(none)" : out;
}

// Copies the set into a vector to sort it, since a hash set has no dependable order.
template <class Set>
std::string Joined(const Set& set) {
  std::vector<std::string> v(set.begin(), set.end());
  std::sort(v.begin(), v.end());
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
  return out.empty() ? "(none)" : out;
}

void Profile(std::ostringstream& o, const std::string& dir) {
  const std::string name = m_FileNameUserData;
  SaveFile::Loaded l = SaveFile::Peek(dir + name, DaUserData::Format());
  o << name << ": " << Status(l) << "\n";
  if (l.source == SaveFile::Source::None) return;
  // A scratch profile: whatever the text does not hold is shown with this object's own initial
  // value. The mirror has to be off before FromText, which works through the setters.
  UserData u;
  u.SetHostMirror(false);  // inspecting, not playing: leave the host settings alone
  DaUserData::FromText(l.text, u);
  o << "  first run: " << (u.GetFirstRun() ? "yes" : "no") << "\n"
    << "  current level: " << u.GetCurrentLevel() << "\n"
    << "  gold: " << u.GetGolds() << "  diamonds: " << u.GetDiamonds() << "\n"
    << "  energy: " << u.GetEnergy() << " of " << u.GetEnergyMax() << "\n"
    << "  growth materials: " << u.GetGrowthMaterial1() << ", " << u.GetGrowthMaterial2() << "\n"
    << "  lottery chances: " << u.GetLotteryChance() << "\n"
    << "  music: " << (u.GetMusicEnabled() ? "on" : "off") << "  sound: " << (u.GetSoundEnabled() ? "on" : "off")
    << "\n"
    << "  selected map: " << u.GetSelectedMap() << "\n"
    << "  world-map scroll: " << SaveTextHelper::FormatFloat(u.GetWorldMapScrollPosition().x) << ", "
    << SaveTextHelper::FormatFloat(u.GetWorldMapScrollPosition().y) << "\n"
    << "  passed levels: " << Joined(u.GetPassedLevels()) << "\n"
    << "  unlocked levels: " << Joined(u.GetUnlockedLevels()) << "\n";
  // Copied into an ordered map so that the roles are listed by id; the flags below get the same
  // treatment.
  std::map<std::string, int> roles;
  for (const auto& [id, r] : u.GetOwnedRoles()) roles[id] = r.Grade;
  o << "  owned roles:";
  if (roles.empty()) o << " (none)";
  for (const auto& [id, g] : roles) o << " " << id << " (grade " << g << ")";
  o << "\n  selected roles: " << Joined(u.GetSelectedRoleNames()) << "\n";
  std::map<std::string, std::string> kvs(u.GetKvs().begin(), u.GetKvs().end());
  o << "  flags:";
  if (kvs.empty()) o << " (none)";
  for (const auto& [k, v] : kvs) o << " " << k << "=" << v;
  o << "\n";
}

void Kv(std::ostringstream& o, const std::string& dir) {
  const std::string name = "user_data_kv.txt";
  SaveFile::Loaded l = SaveFile::Peek(dir + name, UserDataKv::Format());
  o << name << ": " << Status(l) << "\n";
  if (l.source == SaveFile::Source::None) return;
  std::map<std::string, std::string> values;
  UserDataKv::FromText(l.text, values);
  if (values.empty()) o << "  (no entries)\n";
  for (const auto& [k, v] : values) o << "  " << k << " = " << v << "\n";
}

void Kv2(std::ostringstream& o, const std::string& dir) {
  const std::string name = "user_data_kv_2.txt";
  SaveFile::Loaded l = SaveFile::Peek(dir + name, UserDataKv2::Format());
  o << name << ": " << Status(l) << "\n";
  if (l.source == SaveFile::Source::None) return;
  KeyValueData d;
  // An empty text is not parsed; the data stays empty and the section ends in "(no entries)".
  if (!l.text.empty()) d.FromXml(l.text);
  // Entries of every type meet in one sorted map. The type in front of the key keeps an int and a
  // string of the same name from overwriting each other, and it also sets the order: "bool x"
  // comes before "int x".
  std::map<std::string, std::string> lines;
  for (const auto& [k, v] : d.IntMap) lines["int " + k] = std::to_string(v);
  // std::to_string writes a double with six decimals, so 0.5 is shown as 0.500000.
  for (const auto& [k, v] : d.DoubleMap) lines["double " + k] = std::to_string(v);
  for (const auto& [k, v] : d.StringMap) lines["string " + k] = v;
  for (const auto& [k, v] : d.BoolMap) lines["bool " + k] = v ? "true" : "false";
  for (const auto& [k, v] : d.VectorStringMap) lines["string list " + k] = InOrder(v);
  for (const auto& [k, v] : d.VectorIntMap) {
    std::string s;
    for (int i : v) s += (s.empty() ? "" : " ") + std::to_string(i);
    lines["int list " + k] = s;
  }
  for (const auto& [k, v] : d.UnorderedSetStringMap) lines["string set " + k] = Joined(v);
  for (const auto& [k, v] : d.MapStringStringMap) {
    // The inner map is sorted too; its pairs then read "a=1, b=2" whatever order they were stored
    // in.
    std::map<std::string, std::string> m(v.begin(), v.end());
    std::string s;
    for (const auto& [a, b] : m) s += (s.empty() ? "" : ", ") + a + "=" + b;
    lines["string map " + k] = s;
  }
  for (const auto& [k, v] : d.MapStringIntMap) {
    std::map<std::string, int> m(v.begin(), v.end());
    std::string s;
    for (const auto& [a, b] : m) s += (s.empty() ? "" : ", ") + a + "=" + std::to_string(b);
    lines["int map " + k] = s;
  }
  if (lines.empty()) o << "  (no entries)\n";
  for (const auto& [k, v] : lines) o << "  " << k << " = " << v << "\n";
}

void Recovery(std::ostringstream& o, const std::string& dir) {
  const std::string name = "ActionPointsRecovery.txt";
  SaveFile::Loaded l = SaveFile::Peek(dir + name, DaEnergyRecovery::Format());
  o << name << ": " << Status(l) << "\n";
  if (l.source == SaveFile::Source::None) return;
  EnergyRecovery r;
  DaEnergyRecovery::FromText(l.text, r);
  // A time of 0 is how EnergyRecovery::Recover() marks a countdown stopped at full energy, so the
  // left seconds mean nothing then.
  if (r.GetTime() == 0) {
    o << "  countdown stopped\n";
    return;
  }
  // The seconds are those stored, counted from the stored time and not from now: Recover() is not
  // called, so the report credits no points.
  o << "  " << r.GetLeftSeconds() << " s to the next point, counted from " << UtcText(r.GetTime()) << "\n";
}

// Serves both timers, which share the countdown format; what is the label printed in front of the
// values.
void Countdown(std::ostringstream& o, const std::string& dir, const std::string& name, const char* what) {
  SaveFile::Loaded l = SaveFile::Peek(dir + name, CountdownTimer::Format());
  o << name << ": " << Status(l) << "\n";
  if (l.source == SaveFile::Source::None) return;
  int left = 0;
  int64_t time = 0;
  CountdownTimer::FromText(l.text, left, time);
  o << "  " << what << ": " << left << " s left at " << UtcText(time);
  // The end is the stored time plus the seconds left at that time: 90 s left at 12:00:00 ends at
  // 12:01:30. It may already lie in the past, as nothing is brought up to now here. With nothing
  // left, no end is printed.
  if (left > 0) o << ", ends " << UtcText(time + left);
  o << "\n";
}

}  // namespace

std::string PlayerSaveReport::Describe(const std::string& directory) {
  std::string dir = directory;
  // File names are appended directly, so "saves" becomes "saves/". An empty directory stays empty,
  // which leaves the bare file names instead of pointing at the root.
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  std::ostringstream o;
  o << "save directory: " << dir << "\n";
  Profile(o, dir);
  Kv(o, dir);
  Kv2(o, dir);
  Recovery(o, dir);
  Countdown(o, dir, EnergyUnlimited::FileName(), "unlimited energy");
  Countdown(o, dir, TimeLimiterSlotMachine::FileName(), "slot-machine cool-down");
  return o.str();
}
