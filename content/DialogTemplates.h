#pragma once
#include <string>
#include <vector>

#include "board/SceneTemplateHolder.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace core {
class GameServices;
}

namespace content {

// Template names of the dialogs and of the flying coin.
inline constexpr const char* kPauseDialogTemplate = "PauseDialog";
inline constexpr const char* kSettingDialogTemplate = "SettingDialog";
inline constexpr const char* kOkDialogTemplate = "OkDialog";
inline constexpr const char* kYesNoDialogTemplate = "YesNoDialog";
inline constexpr const char* kHowtoPlayDialogTemplate = "HowtoPlayDialog";
inline constexpr const char* kWinDialogTemplate = "WinDialog";
inline constexpr const char* kExtraWordDialogTemplate = "ExtraWordDialog";
inline constexpr const char* kShopDialogTemplate = "ShopDialog";
inline constexpr const char* kInviteDialogTemplate = "InviteDialog";
inline constexpr const char* kInviteListItemTemplate = "InviteListItem";
inline constexpr const char* kBonusWordChipTemplate = "BonusWordChip";
inline constexpr const char* kPraiseDialogTemplate = "PraiseDialog";
inline constexpr const char* kContactUsDialogTemplate = "ContactUsDialog";
inline constexpr const char* kRubyFlyTemplate = board::SceneTemplateHolder::kRubyFlyTemplate;

// Registers every dialog template (and the flying coin) and answers the template names indexed
// by DialogType value, empty where no dialog exists yet: the dialog manager's list.
std::vector<std::string> RegisterDialogTemplates(core::GameServices& services);

// One builder per template; dialogs are top-level objects, so `parent` is unused by them.
engine::GameObject* BuildPauseDialog(engine::Transform* parent, core::GameServices& services);
engine::GameObject* BuildSettingDialog(engine::Transform* parent, core::GameServices& services);
engine::GameObject* BuildOkDialog(engine::Transform* parent, core::GameServices& services);
engine::GameObject* BuildYesNoDialog(engine::Transform* parent, core::GameServices& services);
engine::GameObject* BuildHowtoPlayDialog(engine::Transform* parent, core::GameServices& services);
engine::GameObject* BuildWinDialog(engine::Transform* parent);
engine::GameObject* BuildExtraWordDialog(engine::Transform* parent);
engine::GameObject* BuildShopDialog(engine::Transform* parent);
engine::GameObject* BuildInviteDialog(engine::Transform* parent);
engine::GameObject* BuildInviteListItem(engine::Transform* parent);
engine::GameObject* BuildBonusWordChip(engine::Transform* parent);
engine::GameObject* BuildPraiseDialog(engine::Transform* parent);
engine::GameObject* BuildContactUsDialog(engine::Transform* parent);
engine::GameObject* BuildRubyFly(engine::Transform* parent);

}  // namespace content
