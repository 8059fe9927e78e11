/*
 * Turns the energy countdown into a small XML record and back, and passes that text through
 * SaveFile in both directions. Saving runs ToText, SaveFile::Save, then MarkSaved; loading runs
 * SaveFile::Load, FromText, then MarkSaved, so the record knows which countdown is on disk.
 * IsRecordText is both the check handed to SaveFile in the format and the gate in front of
 * FromText. The read key is shared by all callers and sits behind a mutex.
 */
#include "player/DaEnergyRecovery.h"

#include <tinyxml2.h>

#include <mutex>

#include "player/DataAccess.h"
#include "player/EnergyRecovery.h"
#include "player/SaveTextHelper.h"

namespace {

std::mutex g_keyMutex;
std::string g_key = "Quarrymen Keystream 1978.04.26";

// The name of the outer element is not checked; an empty document gives null.
const tinyxml2::XMLElement* FindRecord(const tinyxml2::XMLDocument& doc) {
  const tinyxml2::XMLElement* first = doc.FirstChildElement();
  return first ? first->FirstChildElement("ActionPointsRecovery") : nullptr;
}

}  // namespace

void DaEnergyRecovery::SetKey(const std::string& key) {
  std::lock_guard lock(g_keyMutex);
  g_key = key;
}

std::string DaEnergyRecovery::GetKey() {
  std::lock_guard lock(g_keyMutex);
  return g_key;
}

std::string DaEnergyRecovery::FilePath() { return DataAccess::GetDataDirPath() + "ActionPointsRecovery.txt"; }

SaveFormat DaEnergyRecovery::Format() { return SaveFormat{GetKey(), &DaEnergyRecovery::IsRecordText, false}; }

std::string DaEnergyRecovery::ToText(const EnergyRecovery& record) {
  tinyxml2::XMLDocument doc;
  auto* root = doc.NewElement("Root");
  doc.InsertEndChild(root);
  auto* e = doc.NewElement("ActionPointsRecovery");
  e->SetAttribute("LeftSeconds", record.GetLeftSeconds());
  e->SetAttribute("Time", SaveTextHelper::FormatSeconds(record.GetTime()).c_str());
  root->InsertEndChild(e);
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  // CStrSize counts the closing zero, so one comes off; the test keeps a size of 0 from wrapping
  // round to a huge length.
  return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

// A missing attribute is accepted, but one that is present must parse.
bool DaEnergyRecovery::IsRecordText(const std::string& text) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
  const tinyxml2::XMLElement* e = FindRecord(doc);
  if (!e) return false;
  int64_t v = 0;
  const char* left = e->Attribute("LeftSeconds");
  const char* time = e->Attribute("Time");
  if (left && !SaveTextHelper::ParseInt64(left, v)) return false;
  if (time && !SaveTextHelper::ParseSeconds(time, v)) return false;
  return true;
}

bool DaEnergyRecovery::FromText(const std::string& text, EnergyRecovery& record) {
  // Checked in full before the first setter runs, so a rejected text leaves the record untouched
  // and FindRecord below cannot give null.
  if (!IsRecordText(text)) return false;
  tinyxml2::XMLDocument doc;
  doc.Parse(text.data(), text.size());
  const tinyxml2::XMLElement* e = FindRecord(doc);
  int64_t v = 0;
  if (const char* left = e->Attribute("LeftSeconds"); left && SaveTextHelper::ParseInt64(left, v))
    record.SetLeftSeconds(static_cast<int>(SaveTextHelper::ClampToInt(v)));
  if (const char* time = e->Attribute("Time"); time && SaveTextHelper::ParseSeconds(time, v)) record.SetTime(v);
  return true;
}

bool DaEnergyRecovery::Load(EnergyRecovery& record) {
  SaveFile::Loaded loaded = SaveFile::Load(FilePath(), Format());
  // With no text to read, only a damaged main file counts as failure; a missing one leaves the
  // record as it was and succeeds.
  bool ok = loaded.source == SaveFile::Source::None ? loaded.mainStatus != SaveFile::Status::Damaged
                                                    : FromText(loaded.text, record);
  if (loaded.source != SaveFile::Source::None) record.MarkSaved();
  return ok;
}

bool DaEnergyRecovery::Save(EnergyRecovery& record) {
  // A failed write returns before MarkSaved, so the countdown still counts as changed and a later
  // Recover() tries again.
  if (!SaveFile::Save(FilePath(), ToText(record), Format())) return false;
  record.MarkSaved();
  return true;
}
