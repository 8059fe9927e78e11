#pragma once
// The developer console layer: a list of commands, the values offered for
// the selected command's parameter, a field to edit the value, and a send
// button. Commands change the profile and the General settings in memory
// only and drive the ad bridge.
#include <string>
#include <vector>

#include "console/CommandItem.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
namespace ui {
class ScrollView;
class TextField;
class Text;
class Layout;
}  // namespace ui
}  // namespace engine

class ConsoleImpl : public engine::Node {
 public:
  static constexpr const char* kLayout = "studio/common/ui/console/console.csb";
  static constexpr const char* kRowLayout = "studio/common/ui/console/command_item.csb";

  ConsoleImpl();
  ~ConsoleImpl() override;
  bool init() override;
  void onExit() override;

  // The command table, in the order shown.
  static std::vector<CommandItem> CommandTable();
  // Runs a command with its chosen values; the line the console shows.
  static std::string RunCommand(const std::string& name, const CommandItem& chosen);

  void InitCommands();
  void OnCommandItemClicked(const std::string& name);
  void OnParamNameClicked(engine::Node* sender, const std::string& paramName);
  void OnClickParamValue(const std::string& paramName, const std::string& value);
  void OnParamInput();
  void OnClickSendCommand();
  void OnBtnCloseClicked();

  bool OnTouchBegan(engine::Touch* touch, engine::Event* event);
  void OnTouchMoved(engine::Touch* touch, engine::Event* event);
  void OnTouchEnded(engine::Touch* touch, engine::Event* event);

  const std::string& GetCurrentCommand() const { return m_Current.Name; }
  const CommandItem& GetChosen() const { return m_Chosen; }
  const std::string& GetLastMessage() const { return m_LastMessage; }

 private:
  engine::Node* NewRow(const std::string& name, const std::string& text, const std::string& userData);
  static void Colour(engine::Node* row, bool selected);
  // The row (command entry or value row) under a world point, or null.
  static engine::Node* RowAt(engine::ui::ScrollView* view, const engine::Vec2& point);
  void ShowMessage(const std::string& text);

  engine::Node* m_Layout = nullptr;
  engine::ui::ScrollView* m_Commands = nullptr;
  engine::ui::ScrollView* m_Values = nullptr;
  engine::Node* m_ParamNames = nullptr;
  engine::ui::TextField* m_InputCommand = nullptr;
  engine::ui::TextField* m_Param = nullptr;
  engine::ui::Text* m_Message = nullptr;
  std::vector<CommandItem> m_Table;
  CommandItem m_Current;
  CommandItem m_Chosen;
  std::string m_ParamName;
  std::string m_LastMessage;
  engine::Vec2 m_TouchStart;
  engine::RefPtr<engine::EventListenerTouchOneByOne> m_Listener;
};
