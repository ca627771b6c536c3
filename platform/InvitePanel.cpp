#include "platform/InvitePanel.h"

#include "core/GameServices.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "net/GameData.h"
#include "net/HttpManager.h"
#include "net/InviteRewards.h"
#include "platform/PlatformManager.h"
#include "presentation/SoundManager.h"
#include "ui/PanelManager.h"
#include "ui/Toast.h"

namespace platform {
using namespace engine;
using net::InviteRewards;

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}
void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}
// The click sound, then the action; `services` outlives the button.
template <typename F>
void OnClick(core::GameServices& services, const Ref<Button>& button, const Object* owner, F action) {
    if (Button* b = button.Get()) b->onClick.Add(owner, [s = &services, action] {
            s->Audio().PlayButton();
            action();
        });
}
}  // namespace

void SocialToast(core::GameServices& services, const std::string& text) { services.Platform().ShowToast(text); }

// ---- InviteListItem ----

void InviteListItem::UpdateData(const net::FriendEntry& data, int useCount, std::function<void()> refreshList) {
    _data = data;
    refreshList_ = std::move(refreshList);
    SetText(nameLab, data.username);
    amount_ = InviteRewards::FriendRewardAmount(useCount);
    const bool reduced = useCount > InviteRewards::kFullRewardCount;
    SetText(rewardLab, reduced ? "$ 0.1" : "$ 1");
    if (Text* t = rewardLab.Get()) t->gameObject()->SetActive(reduced);
    if (!connected_) {
        OnClick(services ? *services : core::GameServices::Unwired(), button, this, [this] { OnCollect(); });
        connected_ = true;
    }
    const bool collected = data.status != 0;
    if (Button* b = button.Get()) b->gameObject()->SetActive(!collected);
    if (Text* t = statusLab.Get()) t->gameObject()->SetActive(collected);
    // Collected on the server while its answer was lost: asked again, the server repeats its
    // first answer and the reward is paid here, once.
    if (collected && net::HttpManager::HasPendingCollect(data.cid)) {
        Log::Info(Cat("InvitePanel: the collect of ", data.cid, " had no answer; asking again"));
        OnCollect();
    }
}

void InviteListItem::OnCollect() {
    if (!services) {
        Log::Error("InviteListItem: no services to pay a collect with");
        return;
    }
    if (!InviteRewards::CanCollect(services->Play())) {
        SocialToast(*services, "Invite friends to reach the limit.");
        return;
    }
    net::HttpManager::Instance().ReqGetReward(_data.cid, [this] { OnCollected(); }, this);
}

void InviteListItem::OnCollected() {
    if (Button* b = button.Get()) b->gameObject()->SetActive(false);
    if (Text* t = statusLab.Get()) t->gameObject()->SetActive(true);
    if (services && InviteRewards::OnRewardCollected(amount_, services->Play()) > 0)
        SocialToast(*services, "Congratulations! You earned " + core::Global::GetCashStr(amount_));
    if (refreshList_) refreshList_();
}

void InviteListItem::Remove() { Destroy(gameObject(), 0.1); }

// ---- InvitePanel ----

void InvitePanel::Start() {
    BasePanel::Start();
    ConnectButtons();
    net::GameData& data = net::GameData::Instance();
    _inviteCode = data.InviteCode;
    _shareLink = Services().Play().shareLink;
    _shareContent = "Congratulations! You get a $1 gift from a friend! Please enter " + data.ProductName +
                    " and Input Referral Code: " + _inviteCode + " to Get! " + _shareLink;
    // Without a game server there is no code to copy or share, and none to check.
    const bool server = net::HttpManager::Instance().HasServer();
    // The code can be copied or shared only with a server, a user id and a code that is neither
    // empty nor "None". With a server but without one of the others, the label says
    // "Connecting...".
    const bool haveCode = server && data.UserId != 0 && !_inviteCode.empty() && _inviteCode != "None";
    SetText(codeLabel, haveCode ? _inviteCode : server ? "Connecting..." : "No game server set");
    for (engine::Ref<engine::Button>* b : {&copyCodeBtn, &inviteBtn, &inviteBtn2})
        if (engine::Button* button = b->Get()) button->interactable = haveCode;
    if (engine::Button* b = getRewardBtn.Get()) b->interactable = server;
    // A store address is wider than its well: the query goes on a line of its own rather than
    // breaking a word. Copy and share still use the link as it is.
    std::string shown = _shareLink;
    // The test q > 0 keeps a link that begins with '?' from getting an empty first line.
    if (const auto q = shown.find('?'); q != std::string::npos && q > 0) shown.insert(q, "\n");
    SetText(linkLabel, shown);
    SetShown(inputPanel, !data.InviteCodeUsed && InviteRewards::CanCollect(Services().Play()));
    // A code sent before whose answer never came is asked again: accepted, it is paid once.
    if (const auto pending = net::HttpManager::PendingCode(); pending && data.UserId != 0) {
        Log::Info("InvitePanel: a code use had no answer; asking again");
        net::HttpManager::Instance().ReqUseInviteCode(*pending, [this] { OnCodeAccepted(); }, this);
    }
    RequestFriendList();
}

void InvitePanel::ConnectButtons() {
    OnClick(Services(), getRewardBtn, this, [this] { OnGetReward(); });
    OnClick(Services(), copyCodeBtn, this, [this] {
        Services().Platform().Copy(_inviteCode, "Copied!");
    });
    OnClick(Services(), copyLinkBtn, this, [this] {
        Services().Platform().Copy(_shareLink, "Copied!");
    });
    auto share = [this] {
        Services().Platform().Share(_shareContent, "");
    };
    OnClick(Services(), inviteBtn, this, share);
    OnClick(Services(), inviteBtn2, this, share);
    OnClick(Services(), closeBtn, this, [this] {
        if (ui::PanelManager* m = manager.Get()) m->CloseDialog(core::DialogType::InviteFriends);
        else Close();
    });
}

void InvitePanel::OnGetReward() {
    SubmitCode(inputCode.Get() ? inputCode.Get()->text() : std::string());
}

void InvitePanel::SubmitCode(const std::string& code) {
    // Eight characters as the player sees them, whatever their encoding length.
    if (!net::HttpManager::Instance().HasServer()) {
        SocialToast(Services(), "No game server is set: codes cannot be checked");
        return;
    }
    if (engine::utf8::Count(code) != 8) {
        SocialToast(Services(), "A code has 8 characters");
        return;
    }
    if (code == net::GameData::Instance().InviteCode) {
        SocialToast(Services(), net::HttpManager::CodeRefusal(5));
        return;
    }
    net::HttpManager::Instance().ReqUseInviteCode(code, [this] { OnCodeAccepted(); }, this);
}

void InvitePanel::OnCodeAccepted() {
    SetShown(inputPanel, false);
    const double paid = InviteRewards::OnCodeAccepted(net::GameData::Instance(), Services().Play());
    if (paid > 0) SocialToast(Services(), "Congratulations! You earned " + core::Global::GetCashStr(paid));
}

// Puts the panel in its empty state, with the tip shown and no rows. This is the final state when
// there are no friends or the request failed, and the first step of RequestFriendList, which then
// swaps the tip for the loading sign.
void InvitePanel::Reset() {
    SetShown(friendLoading, false);
    SetShown(friendList, false);
    SetShown(inviteTip, true);
    for (const Ref<InviteListItem>& row : _friendItemList) {
        // A row may be gone already, so each reference is resolved before use.
        if (InviteListItem* item = row.Get()) item->Remove();
    }
    _friendItemList.clear();
}

void InvitePanel::RequestFriendList() {
    Reset();
    SetShown(friendLoading, true);
    SetShown(friendList, false);
    SetShown(inviteTip, false);
    // Both labels start from zero and stay so after a failed request, since OnFriends updates them
    // only for result 0.
    SetText(friendTitle, "FRIEND LIST (0)");
    SetText(UseCountLab, "(You have received 0 times)");
    net::HttpManager::Instance().ReqFriendList(
        [this](int result, const std::vector<net::FriendEntry>* list, int count) { OnFriends(result, list, count); },
        this);
}

void InvitePanel::OnFriends(int result, const std::vector<net::FriendEntry>* list, int count) {
    if (result == 0) {
        UseCount = count;
        UpdateUseCount();
        if (list && !list->empty()) {
            SetText(friendTitle, "FRIEND LIST (" + std::to_string(list->size()) + ")");
            for (const net::FriendEntry& entry : *list) {
                GameObject* row = Templates::Instantiate(listItemPrefab, content.Get());
                InviteListItem* item = row ? row->GetComponent<InviteListItem>() : nullptr;
                if (!item) {
                    Log::Error(Cat("InvitePanel: the row template \"", listItemPrefab, "\" has no InviteListItem"));
                    if (row) Destroy(row);
                    continue;
                }
                row->transform()->SetLocalScale({1, 1, 1});
                _friendItemList.emplace_back(item);
                item->services = &Services();
                item->UpdateData(entry, UseCount, [this] { OnRewardTaken(); });
            }
            SetShown(friendLoading, false);
            SetShown(friendList, true);
            SetShown(inviteTip, false);
            return;
        }
    }
    Reset();
}

void InvitePanel::OnRewardTaken() {
    // Counted locally, without requesting the list again.
    ++UseCount;
    UpdateUseCount();
}

void InvitePanel::UpdateUseCount() {
    SetText(UseCountLab, "(You have received " + std::to_string(UseCount) + " times)");
    // Hidden at 5 and shown at 6, the same step at which FriendRewardAmount drops to $0.1.
    if (Text* t = rewardLab.Get()) t->gameObject()->SetActive(UseCount > InviteRewards::kFullRewardCount);
}

void InvitePanel::HelpHandler() {
    Services().Audio().PlayButton();
    SocialToast(Services(), "After five invitations, each get $0.1.");
}

ui::BasePanel* InviteDialog::MakePanel() { return AddPanel<InvitePanel>(); }

// Any text but "0" keeps the object active. Testing in Update lets a value set after the object
// was made take effect.
void UpdateInvite::Update() { gameObject()->SetActive(net::GameData::Instance().InviteOpen != "0"); }

}  // namespace platform
