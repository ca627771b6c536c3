#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "net/ServerReplies.h"
#include "ui/BasePanel.h"
#include "ui/BaseDialog.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
class Transform;
}  // namespace engine

namespace core {
class PlayState;
}

namespace platform {

class InvitePanel;

// One friend row: the friend's name, and either the collect button or the "collected" state.
class InviteListItem : public engine::Component {
  public:
    engine::Ref<engine::Text> nameLab, statusLab, rewardLab;
    engine::Ref<engine::Button> button;
    core::GameServices* services = nullptr;  // pays a collect and tells; set by the panel that makes the row

    // The amount is decided here, from the rewards received so far, and kept for the row's life.
    void UpdateData(const net::FriendEntry& data, int useCount, std::function<void()> refreshList);
    // Destroys the row 0.1 s from now.
    void Remove();

    const net::FriendEntry& data() const { return _data; }
    double amount() const { return amount_; }

  private:
    void OnCollect();
    void OnCollected();
    net::FriendEntry _data;
    double amount_ = 1.0;
    std::function<void()> refreshList_;
    bool connected_ = false;
};

// The invite dialog: the player's code and link with copy and share buttons, the entry of a friend's
// code, and the friend list with its collect buttons.
class InvitePanel : public ui::BasePanel {
  public:
    // Friend rewards received so far: the server's last count plus local collections.
    int UseCount = 0;

    engine::Ref<engine::Button> getRewardBtn, copyCodeBtn, copyLinkBtn, inviteBtn, inviteBtn2, closeBtn;
    engine::Ref<engine::InputField> inputCode;
    engine::Ref<engine::GameObject> inputPanel, friendLoading, friendList, inviteTip;
    engine::Ref<engine::Text> codeLabel, linkLabel, friendTitle, UseCountLab, rewardLab;
    engine::Ref<engine::Transform> content;
    std::string listItemPrefab;  // the row template's name

    void Start() override;
    void RequestFriendList();
    void UpdateUseCount();
    void Reset();
    void HelpHandler();
    // The typed code goes to SubmitCode.
    void OnGetReward();
    // Eight characters go to the server; anything else is refused here with "Input Error!".
    void SubmitCode(const std::string& code);

    const std::string& shareContent() const { return _shareContent; }
    const std::vector<engine::Ref<InviteListItem>>& rows() const { return _friendItemList; }

  private:
    void ConnectButtons();
    void OnCodeAccepted();
    void OnFriends(int result, const std::vector<net::FriendEntry>* list, int count);
    void OnRewardTaken();

    std::string _inviteCode, _shareLink, _shareContent;
    std::vector<engine::Ref<InviteListItem>> _friendItemList;
};

// The invite dialog's holder.
class InviteDialog : public ui::BaseDialog {
  protected:
    ui::BasePanel* MakePanel() override;
};

// The invite entry point: shown exactly while the server's invite switch is not "0". Once hidden it
// gets no frames, so it stays hidden until its screen is rebuilt.
class UpdateInvite : public engine::Component {
  public:
    void Update() override;
};

// Toasts through the platform layer (the phone's toast, else the in-game one).
void SocialToast(core::GameServices& services, const std::string& text);

}  // namespace platform
