/*
 * Picks a backdrop and a praise word by one index and fires the animator's trigger to show them.
 * Both entry points do nothing unless the animator is in its "Idle" state, so a banner on screen
 * is not changed midway.
 */
#include "board/Compliment.h"

#include <algorithm>
#include <numeric>

#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace board {

int Compliment::PictureCount() const {
    // The longer list sets the range and the shorter one repeats: with 3 backdrops and 5 words,
    // type 4 shows backdrop 1 and word 4.
    return static_cast<int>(std::max(sprites.size(), words.size()));
}

bool Compliment::IsAvailable2Show() const {
    auto* a = anim.Get();
    return a && a->IsInState("Idle");
}

void Compliment::ShowRandom() {
    if (!IsAvailable2Show()) return;
    std::vector<int> types(PictureCount());
    std::iota(types.begin(), types.end(), 0);
    if (types.empty()) {
        engine::Log::Warning("Compliment: no praise pictures");
        return;
    }
    Show(core::Utils::GetRandom(types));
}

void Compliment::Show(int type) {
    if (!IsAvailable2Show()) return;
    if (type < 0 || type >= PictureCount()) {
        engine::Log::Warning(engine::Cat("Compliment: no praise picture ", type));
        return;
    }
    if (!sprites.empty()) {
        const size_t i = static_cast<size_t>(type) % sprites.size();
        if (auto* img = sRenderer.Get()) {
            img->sprite = sprites[i];
            if (auto* rt = dynamic_cast<engine::RectTransform*>(img->transform()))
                rt->SetSizeDelta(sprites[i].size());
        }
        // Offsets belong to backdrops, so they use the wrapped index; a backdrop without one
        // leaves the word where it was.
        if (auto* t = wordText.Get(); t && i < wordOffsets.size()) {
            if (auto* rt = dynamic_cast<engine::RectTransform*>(t->transform()))
                rt->SetAnchoredPosition(wordOffsets[i]);
        }
    }
    if (auto* t = wordText.Get(); t && !words.empty())
        t->text = words[static_cast<size_t>(type) % words.size()];
    // The availability check above has already ruled out a missing animator.
    anim->SetTrigger("show");
}

}  // namespace board
