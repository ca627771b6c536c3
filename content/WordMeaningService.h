#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/GameServices.h"
#include "core/WordMeanings.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}
namespace ui {
class MeaningCard;
}

namespace content {

// The packaged meanings ("meanings/meanings.bin", read on first use) and the card that shows them.
class WordMeaningService final : public core::IWordMeaningService {
  public:
    static constexpr const char* kResource = "meanings/meanings.bin";

    std::optional<core::WordMeaning> Meaning(std::string_view word) const override;
    void ShowMeaning(const std::string& word) override;
    bool IsShowingMeaning() const override;
    void HideMeaning() override;

    engine::Ref<::ui::MeaningCard> card;

  private:
    const core::WordMeanings& Book() const;
    mutable core::WordMeanings book_;
    mutable bool tried_ = false;
};

// Installs the service in `services` and registers `expect meaning WORD` and the dump's "meaning"
// (the word on the card, or null).
void InstallWordMeanings(core::GameServices& services);

// Builds the card on the shell canvas `ui` and hands it to the installed service.
void AddMeaningCard(engine::Transform* ui, core::GameServices& services);

}  // namespace content
