#include "data/LanguageSwitcher.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "common/Singleton.h"
#include "data/Multilanguage.h"
#include "data/NodeUserDataHelper.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/NodeCast.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

struct LanguageSwitcher::Impl {
  struct Asked;
  struct Item {
    std::string Key;
    bool AutoFont = false;
    // The key's text as last looked up, and the text tables' generation then.
    std::string Text;
    uint64_t TextGeneration = 0;
    // The label as this switcher last left it: its revision, and for a text
    // widget its own size (the widget copies the label's size).
    bool Applied = false;
    uint64_t Revision = 0;
    engine::Size WidgetSize;
    // What the node is, found once when it is registered: a text widget
    // (with its label inside) or a bare label.
    engine::ui::Text* AsText = nullptr;
    engine::Label* AsLabel = nullptr;
    // The parsed property text this item came from, which keeps the key's
    // text for every node built from the same layout again.
    Asked* Shared = nullptr;
  };
  // What the last refresh applied under: the same again, and a label left
  // untouched since, makes applying again a no-op (the HUD refreshes after
  // every move).
  struct Context {
    std::string font;
    uint64_t textGeneration = 0, searchGeneration = 0;
    const void* backend = nullptr;
    bool operator==(const Context&) const = default;
  };
  Context last;
  bool hasLast = false;
  // The language's font is looked up again only when the language (the
  // text tables' generation) or the font table changed.
  uint64_t fontTextGeneration = 0, fontMappingGeneration = 0;
  bool hasFont = false;
  uint64_t lastFontMappingGeneration = 0;
  // One entry per node, which the entry keeps alive; a list, since every
  // refresh walks it and a node is registered once.
  using Entry = std::pair<engine::Node*, std::pair<engine::RefPtr<engine::Node>, Item>>;
  std::vector<Entry> labels;
  std::vector<Entry> buttons;

  static inline std::set<LanguageSwitcher*> m_AllInstances;
  // Set on the loading thread, read on the main thread.
  static inline std::mutex m_FontMutex;
  static inline std::map<std::string, std::string> m_FontNameMapping;
  static inline std::atomic<uint64_t> m_FontMappingGeneration{1};

  // The key's text, looked up again only when the text tables changed.
  // Each level build registers fresh nodes with the same keys: the text
  // found for the first of them serves the rest under the same tables.
  static const std::string& TextOf(Item& item, Multilanguage* texts, uint64_t generation);

  // What a node's property text asks for. Layouts are built again for
  // every level with the same few texts: each is parsed once per process.
  struct Asked {
    bool hasKey = false, hasFont = false, autoFont = false;
    std::string key;
    // The key's text as last looked up, and the text tables' generation then.
    bool hasText = false;
    uint64_t textGeneration = 0;
    std::string text;
  };
  static Asked Parse(const std::string& userData) {
    Asked asked;
    KeyValueGroup group = NodeUserDataHelper::GetKvg(userData);
    asked.hasKey = group.Has("LangKey");
    asked.hasFont = group.Has("FontName");
    if (asked.hasKey) asked.key = group.Get("LangKey");
    asked.autoFont = asked.hasFont && group.Get("FontName") == "{Auto}";
    return asked;
  }
  static inline std::mutex m_AskedMutex;
  static inline std::unordered_map<std::string, Asked> m_AskedByText;

  static bool ReadItem(engine::Node* node, Item& item) {
    const std::string& userData = node->getUserData();
    if (userData.empty()) return false;
    std::lock_guard<std::mutex> lock(m_AskedMutex);
    auto it = m_AskedByText.find(userData);
    if (it == m_AskedByText.end()) it = m_AskedByText.emplace(userData, Parse(userData)).first;
    // Entries are never removed, so the item may keep pointing at it.
    Asked& asked = it->second;
    item.Shared = &asked;
    if (asked.hasKey) item.Key = asked.key;
    if (asked.autoFont) item.AutoFont = true;
    return asked.hasKey || asked.hasFont;
  }

  void Add(engine::Node* node) {
    if (node->getUserData().empty()) return;  // names no key: most nodes of a layout
    auto* text = engine::nodeCast<engine::ui::Text>(node);
    auto* label = text != nullptr ? text->getVirtualRenderer() : engine::nodeCast<engine::Label>(node);
    bool isLabel = text != nullptr || label != nullptr;
    bool isButton = !isLabel && engine::nodeCast<engine::ui::Button>(node);
    if (!isLabel && !isButton) return;
    Item item;
    item.AsText = text;
    item.AsLabel = label;
    if (!ReadItem(node, item)) return;
    auto& into = isLabel ? labels : buttons;
    for (Entry& entry : into) {
      if (entry.first != node) continue;
      entry.second.second = item;  // registered again: starts afresh
      return;
    }
    into.push_back({node, {engine::RefPtr<engine::Node>(node), item}});
  }
};

const std::string& LanguageSwitcher::Impl::TextOf(Item& item, Multilanguage* texts, uint64_t generation) {
  if (item.TextGeneration == generation) return item.Text;
  bool shared = false;
  if (item.Shared != nullptr) {
    std::lock_guard<std::mutex> lock(m_AskedMutex);
    if (item.Shared->hasText && item.Shared->textGeneration == generation) {
      item.Text = item.Shared->text;
      shared = true;
    }
  }
  if (!shared) {
    item.Text = texts->GetString(item.Key, "");
    if (item.Shared != nullptr) {
      std::lock_guard<std::mutex> lock(m_AskedMutex);
      item.Shared->hasText = true;
      item.Shared->textGeneration = generation;
      item.Shared->text = item.Text;
    }
  }
  item.TextGeneration = generation;
  return item.Text;
}

LanguageSwitcher::LanguageSwitcher() : impl_(std::make_unique<Impl>()) { Impl::m_AllInstances.insert(this); }

LanguageSwitcher::~LanguageSwitcher() { Impl::m_AllInstances.erase(this); }

void LanguageSwitcher::Init(engine::Node* root) {
  Clear();
  AddByRoot(root);
}

void LanguageSwitcher::AddByRoot(engine::Node* root) {
  if (!root) return;
  impl_->Add(root);
  root->enumerateDescendants([this](engine::Node* n) {
    impl_->Add(n);
    return false;
  });
}


void LanguageSwitcher::Refresh() {
  auto* texts = Singleton<Multilanguage>::GetInstance();
  const uint64_t generation = Multilanguage::GetGeneration();
  const uint64_t mapping = Impl::m_FontMappingGeneration.load(std::memory_order_acquire);
  if (!impl_->hasFont || impl_->fontTextGeneration != generation || impl_->fontMappingGeneration != mapping) {
    std::string font;
    {
      std::lock_guard<std::mutex> lock(Impl::m_FontMutex);
      auto it = Impl::m_FontNameMapping.find(texts->GetLanguage());
      if (it != Impl::m_FontNameMapping.end()) font = it->second;
    }
    impl_->last.font = std::move(font);
    impl_->fontTextGeneration = generation;
    impl_->fontMappingGeneration = mapping;
    impl_->hasFont = true;
  }
  const std::string& font = impl_->last.font;
  const uint64_t search = engine::FileUtils::getInstance()->getSearchGeneration();
  const void* backend = engine::Director::getInstance()->getBackend();
  // The font is already in `last`: the context is the same when the rest is.
  const bool sameContext = impl_->hasLast && impl_->last.textGeneration == generation &&
                           impl_->last.searchGeneration == search && impl_->last.backend == backend &&
                           impl_->lastFontMappingGeneration == mapping;
  impl_->last.textGeneration = generation;
  impl_->last.searchGeneration = search;
  impl_->last.backend = backend;
  impl_->lastFontMappingGeneration = mapping;
  impl_->hasLast = true;
  // A label already showing its text is left alone: the HUD refreshes often.
  for (auto& [node, entry] : impl_->labels) {
    auto& item = entry.second;
    if (auto* text = item.AsText) {
      engine::Label* inner = item.AsLabel;
      if (sameContext && item.Applied && inner->getRevision() == item.Revision && text->getContentSize() == item.WidgetSize)
        continue;
      if (!item.Key.empty()) {
        const std::string& wanted = Impl::TextOf(item, texts, generation);
        if (text->getString() != wanted) text->setString(wanted);
      }
      if (!font.empty()) text->setFontName(font);
      item.Applied = true;
      item.Revision = inner->getRevision();
      item.WidgetSize = text->getContentSize();
    } else if (auto* label = item.AsLabel) {
      if (sameContext && item.Applied && label->getRevision() == item.Revision) continue;
      if (!item.Key.empty()) {
        const std::string& wanted = Impl::TextOf(item, texts, generation);
        if (label->getString() != wanted) label->setString(wanted);
      }
      if (!font.empty()) label->setFontFile(font);
      item.Applied = true;
      item.Revision = label->getRevision();
    }
  }
  for (auto& [node, entry] : impl_->buttons) {
    auto& item = entry.second;
    auto* button = static_cast<engine::ui::Button*>(node);
    if (!item.Key.empty()) {
      const std::string& wanted = Impl::TextOf(item, texts, generation);
      if (button->getTitleText() != wanted) button->setTitleText(wanted);
    }
    if (!font.empty()) button->setTitleFontName(font);
  }
}

void LanguageSwitcher::Clear() {
  impl_->labels.clear();
  impl_->buttons.clear();
}

size_t LanguageSwitcher::GetLabelCount() const { return impl_->labels.size(); }
size_t LanguageSwitcher::GetButtonCount() const { return impl_->buttons.size(); }

void LanguageSwitcher::RefreshAll() {
  // A refresh never creates or destroys switchers, but copy to be safe.
  std::set<LanguageSwitcher*> all = Impl::m_AllInstances;
  for (auto* s : all)
    if (Impl::m_AllInstances.count(s)) s->Refresh();
}

void LanguageSwitcher::Refresh(engine::Node* root) {
  static LanguageSwitcher* shared = new LanguageSwitcher();
  shared->Clear();
  shared->Init(root);
  // The nodes stay registered (and alive) until the next call, so a
  // language change meanwhile reaches them too.
  shared->Refresh();
}

void LanguageSwitcher::SetLanguageFontMapping(const std::map<std::string, std::string>& mapping) {
  std::lock_guard<std::mutex> lock(Impl::m_FontMutex);
  Impl::m_FontNameMapping = mapping;
  Impl::m_FontMappingGeneration.fetch_add(1, std::memory_order_acq_rel);
}

std::map<std::string, std::string> LanguageSwitcher::GetLanguageFontMapping() {
  std::lock_guard<std::mutex> lock(Impl::m_FontMutex);
  return Impl::m_FontNameMapping;
}
