#include "content/DialogTemplates.h"

#include "content/CashTemplates.h"

#include "core/DialogType.h"
#include "core/GameServices.h"
#include "engine/core/World.h"

namespace content {
using core::DialogType;

std::vector<std::string> RegisterDialogTemplates(core::GameServices& services) {
    core::GameServices* s = &services;  // outlives the templates
    const auto with = [s](engine::GameObject* (*build)(engine::Transform*, core::GameServices&)) {
        return engine::Templates::Builder([s, build](engine::Transform* parent) { return build(parent, *s); });
    };
    struct Entry {
        DialogType type;
        const char* name;
        engine::Templates::Builder build;
    };
    const Entry entries[] = {
        {DialogType::Pause, kPauseDialogTemplate, with(BuildPauseDialog)},
        {DialogType::Settings, kSettingDialogTemplate, with(BuildSettingDialog)},
        {DialogType::Ok, kOkDialogTemplate, with(BuildOkDialog)},
        {DialogType::YesNo, kYesNoDialogTemplate, with(BuildYesNoDialog)},
        {DialogType::HowtoPlay, kHowtoPlayDialogTemplate, with(BuildHowtoPlayDialog)},
        {DialogType::Win, kWinDialogTemplate, BuildWinDialog},
        {DialogType::ExtraWord, kExtraWordDialogTemplate, BuildExtraWordDialog},
        {DialogType::Shop, kShopDialogTemplate, BuildShopDialog},
        {DialogType::CashReward, kCashRewardDialogTemplate, with(BuildCashRewardDialog)},
        {DialogType::Exchange, kExchangeDialogTemplate, with(BuildExchangeDialog)},
        {DialogType::InviteFriends, kInviteDialogTemplate, BuildInviteDialog},
        {DialogType::Praise, kPraiseDialogTemplate, BuildPraiseDialog},
        {DialogType::ContactUs, kContactUsDialogTemplate, BuildContactUsDialog},
    };
    std::vector<std::string> names(static_cast<size_t>(DialogType::SettingPanel) + 1);
    for (const Entry& e : entries) {
        engine::Templates::Register(e.name, e.build);
        names[static_cast<size_t>(e.type)] = e.name;
    }
    engine::Templates::Register(kRubyFlyTemplate, BuildRubyFly);
    engine::Templates::Register(kCashFlyTemplate, BuildCashFly);
    engine::Templates::Register(kInviteListItemTemplate, BuildInviteListItem);
    engine::Templates::Register(kBonusWordChipTemplate, BuildBonusWordChip);
    return names;
}

}  // namespace content
