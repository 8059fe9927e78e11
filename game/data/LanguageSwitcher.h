#pragma once
// Fills the texts and fonts of a layout's labels and buttons from the text
// keys written in their node properties ("LangKey", and "FontName" =
// "{Auto}" for the language's font), and refreshes them when the language
// changes. Every live switcher can be refreshed at once.
#include <map>
#include <memory>
#include <string>

namespace engine {
class Node;
}

class LanguageSwitcher {
 public:
  LanguageSwitcher();
  ~LanguageSwitcher();
  LanguageSwitcher(const LanguageSwitcher&) = delete;
  LanguageSwitcher& operator=(const LanguageSwitcher&) = delete;

  // Clear, then AddByRoot.
  void Init(engine::Node* root);
  // Registers (and keeps alive) every label and button of the subtree,
  // root included, that names a key or asks for the language's font.
  void AddByRoot(engine::Node* root);
  // Texts from the keys; the current language's font on every registered
  // node (a language without a font leaves the fonts as they are).
  void Refresh();
  // Forgets and releases every registered node.
  void Clear();
  size_t GetLabelCount() const;
  size_t GetButtonCount() const;

  static void RefreshAll();
  // Translates a layout once through one process-wide switcher.
  static void Refresh(engine::Node* root);
  static void SetLanguageFontMapping(const std::map<std::string, std::string>& mapping);
  static std::map<std::string, std::string> GetLanguageFontMapping();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
