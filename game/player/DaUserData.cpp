#include "player/DaUserData.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <vector>

#include "data/SettingRanges.h"
#include "engine/Log.h"
#include "player/DataAccess.h"
#include "player/PlayerSupport.h"
#include "player/SaveTextHelper.h"
#include "player/UserData.h"

const char* const m_FileNameUserData = "defualt_user.txt";

namespace {

std::mutex g_keyMutex;
std::string g_key = "Quarrymen Keystream 1978.04.26";

template <class Set>
std::vector<std::string> Sorted(const Set& set) {
  std::vector<std::string> v(set.begin(), set.end());
  std::sort(v.begin(), v.end());
  return v;
}

template <class Map>
std::vector<std::string> SortedKeys(const Map& map) {
  std::vector<std::string> v;
  v.reserve(map.size());
  for (const auto& kv : map) v.push_back(kv.first);
  std::sort(v.begin(), v.end());
  return v;
}

// A number attribute as the printer's own number overload writes it ("%d"),
// without its trip through snprintf: the profile is saved several times a level.
void PushNumber(tinyxml2::XMLPrinter& printer, const char* name, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits - 1, value).ptr;
  *end = '\0';
  printer.PushAttribute(name, digits);
}

const tinyxml2::XMLElement* FindUserData(const tinyxml2::XMLDocument& doc) {
  const tinyxml2::XMLElement* first = doc.FirstChildElement();
  return first ? first->FirstChildElement("UserData") : nullptr;
}

UserData::IdSet CollectIds(const tinyxml2::XMLElement* group, const char* child, const char* attr) {
  UserData::IdSet ids;
  for (auto* e = group->FirstChildElement(child); e; e = e->NextSiblingElement(child))
    if (const char* v = e->Attribute(attr)) ids.insert(v);
  return ids;
}

}  // namespace

void DaUserData::SetKey(const std::string& key) {
  std::lock_guard lock(g_keyMutex);
  g_key = key;
}

std::string DaUserData::GetKey() {
  std::lock_guard lock(g_keyMutex);
  return g_key;
}

std::string DaUserData::FilePath() { return DataAccess::GetDataDirPath() + m_FileNameUserData; }

SaveFormat DaUserData::Format() { return SaveFormat{GetKey(), &DaUserData::IsProfileText, false}; }

std::string DaUserData::ToText(const UserData& user) {
  // Streamed through the printer: the same calls a printed document makes,
  // so the same bytes, without building (and searching) a document first.
  // The profile is saved at every level start and end.
  tinyxml2::XMLPrinter printer;
  printer.OpenElement("Root");
  printer.OpenElement("UserData");

  // "FirstRun" follows the flag: the demo's lent roles must not outlive a
  // crash during the demo, so the first run lasts on disk until its end.
  PushNumber(printer, "FirstRun", user.GetFirstRun() ? 1 : 0);
  printer.PushAttribute("CurrentLevel", user.GetSavedCurrentLevel().c_str());
  PushNumber(printer, "Gold", user.GetGolds());
  PushNumber(printer, "Diamonds", user.GetDiamonds());
  PushNumber(printer, "ActionPoints", user.GetEnergy());
  PushNumber(printer, "ActionPointsMax", user.GetEnergyMax());
  PushNumber(printer, "MusicEnabled", user.GetMusicEnabled() ? 1 : 0);
  PushNumber(printer, "SoundEnabled", user.GetSoundEnabled() ? 1 : 0);
  PushNumber(printer, "SelectedMap", user.GetSelectedMap());
  printer.PushAttribute("WorldMapScrollPositionX", SaveTextHelper::FormatFloat(user.GetWorldMapScrollPosition().x).c_str());
  printer.PushAttribute("WorldMapScrollPositionY", SaveTextHelper::FormatFloat(user.GetWorldMapScrollPosition().y).c_str());
  PushNumber(printer, "GrowthMaterial1", user.GetGrowthMaterial1());
  PushNumber(printer, "GrowthMaterial2", user.GetGrowthMaterial2());
  PushNumber(printer, "LotteryChance", user.GetLotteryChance());

  auto addIds = [&](const char* groupName, const char* childName, const char* attr, const UserData::IdSet& ids) {
    printer.OpenElement(groupName);
    for (const auto& id : Sorted(ids)) {
      printer.OpenElement(childName);
      printer.PushAttribute(attr, id.c_str());
      printer.CloseElement();
    }
    printer.CloseElement();
  };
  addIds("PassedLevels", "LevelId", "LevelId", user.GetPassedLevels());
  addIds("UnlockedLevels", "LevelId", "LevelId", user.GetUnlockedLevels());

  printer.OpenElement("OwnedPlayerRoles");
  const auto& roles = user.GetSavedOwnedRoles();
  for (const auto& key : SortedKeys(roles)) {
    const RoleInfo& r = roles.at(key);
    printer.OpenElement("PlayerRole");
    printer.PushAttribute("Id", r.Id.c_str());
    PushNumber(printer, "Grade", r.Grade);
    printer.CloseElement();
  }
  printer.CloseElement();
  addIds("SelectedPlayerRoles", "PlayerRole", "Id", user.GetSelectedRoleNames());

  printer.OpenElement("Kvs");
  const auto& flags = user.GetKvs();
  for (const auto& key : SortedKeys(flags)) {
    printer.OpenElement("Kv");
    printer.PushAttribute("Key", key.c_str());
    printer.PushAttribute("Val", flags.at(key).c_str());
    printer.CloseElement();
  }
  printer.CloseElement();

  printer.CloseElement();  // UserData
  printer.CloseElement();  // Root
  return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

bool DaUserData::IsProfileText(const std::string& text) {
  // Every save first checks what the last save wrote, and run after run the
  // runner's saves write the same few texts: the last texts found good are
  // remembered (the answer depends on the text alone), sparing a parse.
  constexpr size_t kRemembered = 8;
  static std::mutex guard;
  static std::vector<std::string> good;  // the most recent last
  {
    std::lock_guard lock(guard);
    if (std::find(good.rbegin(), good.rend(), text) != good.rend()) return true;
  }
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
  if (FindUserData(doc) == nullptr) return false;
  std::lock_guard lock(guard);
  if (good.size() >= kRemembered) good.erase(good.begin());
  good.push_back(text);
  return true;
}

namespace {
// The document of the last profile text read, kept by the thread: the
// runner puts the same profile back before every run, and the document is
// only read. A read started inside another one parses its own.
class ParsedProfile {
 public:
  explicit ParsedProfile(const std::string& text) {
    thread_local Kept kept;
    if (kept.busy) {
      own_ = std::make_unique<tinyxml2::XMLDocument>();
      doc_ = own_->Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS ? own_.get() : nullptr;
      return;
    }
    kept_ = &kept;
    kept.busy = true;
    if (!kept.filled || kept.text != text) {
      kept.filled = true;
      kept.text = text;
      kept.ok = kept.doc.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS;
    }
    doc_ = kept.ok ? &kept.doc : nullptr;
  }
  ~ParsedProfile() {
    if (kept_ != nullptr) kept_->busy = false;
  }
  ParsedProfile(const ParsedProfile&) = delete;
  ParsedProfile& operator=(const ParsedProfile&) = delete;
  // Null when the text is no XML.
  const tinyxml2::XMLDocument* Doc() const { return doc_; }

 private:
  struct Kept {
    std::string text;
    tinyxml2::XMLDocument doc;
    bool filled = false;
    bool ok = false;
    bool busy = false;
  };
  Kept* kept_ = nullptr;
  std::unique_ptr<tinyxml2::XMLDocument> own_;
  const tinyxml2::XMLDocument* doc_ = nullptr;
};
}  // namespace

bool DaUserData::FromText(const std::string& text, UserData& user) {
  const ParsedProfile parsed(text);
  if (parsed.Doc() == nullptr) return false;
  const tinyxml2::XMLElement* e = FindUserData(*parsed.Doc());
  if (!e) return false;

  // A number outside its range (a hand-edited or damaged file) keeps the
  // value held, which is the General table's start value on a first load.
  auto intAttr = [&](const char* name, auto setter) {
    const char* v = e->Attribute(name);
    if (v == nullptr) return;
    const int value = SaveTextHelper::ToInt(v);
    if (const SettingRange* range = SettingRanges::Find(SettingRanges::Profile(), name)) {
      int64_t exact = 0;
      const bool number = SaveTextHelper::ParseInt64(v, exact);
      if (!SettingRanges::Inside(*range, number ? static_cast<double>(exact) : value)) {
        engine::log(engine::LogLevel::Warning, "save",
                    std::string(m_FileNameUserData) + ": " + name + " " + v + " is outside its range (" +
                        SettingRanges::Describe(*range) + "); keeping the current value");
        return;
      }
    }
    (user.*setter)(value);
  };
  auto boolAttr = [&](const char* name, auto setter) {
    if (const char* v = e->Attribute(name)) (user.*setter)(SaveTextHelper::ToInt(v) != 0);
  };
  boolAttr("FirstRun", &UserData::SetFirstRun);
  if (const char* v = e->Attribute("CurrentLevel")) user.SetCurrentLevel(v);
  intAttr("Gold", &UserData::SetGolds);
  intAttr("Diamonds", &UserData::SetDiamonds);
  intAttr("ActionPoints", &UserData::SetEnergy);
  intAttr("ActionPointsMax", &UserData::SetEnergyMax);
  boolAttr("MusicEnabled", &UserData::SetMusicEnabled);
  boolAttr("SoundEnabled", &UserData::SetSoundEnabled);
  intAttr("SelectedMap", &UserData::SetSelectedMap);
  intAttr("GrowthMaterial1", &UserData::SetGrowthMaterial1);
  intAttr("GrowthMaterial2", &UserData::SetGrowthMaterial2);
  intAttr("LotteryChance", &UserData::SetLotteryChance);
  // Written with %g, so read back as a number with its fraction and exponent.
  if (const char* x = e->Attribute("WorldMapScrollPositionX"))
    user.SetWorldMapScrollPosition({SaveTextHelper::ToFloat(x), SaveTextHelper::ToFloat(e->Attribute("WorldMapScrollPositionY"))});

  if (auto* g = e->FirstChildElement("PassedLevels")) user.SetPassedLevels(CollectIds(g, "LevelId", "LevelId"));
  if (auto* g = e->FirstChildElement("UnlockedLevels")) user.SetUnlockedLevels(CollectIds(g, "LevelId", "LevelId"));
  if (auto* g = e->FirstChildElement("OwnedPlayerRoles")) {
    UserData::RoleMap roles;
    for (auto* c = g->FirstChildElement("PlayerRole"); c; c = c->NextSiblingElement("PlayerRole")) {
      const char* id = c->Attribute("Id");
      if (!id) continue;
      const char* grade = c->Attribute("Grade");
      roles.insert_or_assign(id, RoleInfo(id, grade ? SaveTextHelper::ToInt(grade) : 1));
    }
    if (roles.empty()) {
      // A player without roles cannot start a level: take the new-profile roles.
      roles = UserData::RolesFromGeneral(PlayerSupport::General().OwnedPlayerRoles);
      engine::log(engine::LogLevel::Warning, "save", "the profile owns no roles; using the start roles");
    }
    if (!roles.empty()) user.SetOwnedRoles(roles);
  }
  if (auto* g = e->FirstChildElement("SelectedPlayerRoles")) user.SetSelectedRoleNames(CollectIds(g, "PlayerRole", "Id"));
  if (auto* g = e->FirstChildElement("Kvs")) {
    UserData::KvMap kvs;
    for (auto* c = g->FirstChildElement("Kv"); c; c = c->NextSiblingElement("Kv")) {
      const char* k = c->Attribute("Key");
      const char* v = c->Attribute("Val");
      kvs[k ? k : ""] = v ? v : "";
    }
    user.SetKvs(kvs);
  }
  return true;
}

bool DaUserData::Load(UserData& user) {
  SaveFile::Loaded loaded = SaveFile::Load(FilePath(), Format());
  if (loaded.source == SaveFile::Source::None) return loaded.mainStatus != SaveFile::Status::Damaged;
  return FromText(loaded.text, user);
}

bool DaUserData::Save(const UserData& user) { return SaveFile::Save(FilePath(), ToText(user), Format()); }
