#include "content/SceneryArt.h"

#include <cstdio>
#include <string>

#include "content/UiBuild.h"
#include "core/Catalogue.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/services/Resources.h"
#include "engine/ui/RectTransform.h"

namespace content {
using namespace engine;

const core::Scenery& ChapterScenery(const core::Catalogue& catalogue, int chapter) {
    const auto& chapters = catalogue.Chapters();
    if (chapter < 0 || chapter >= static_cast<int>(chapters.size())) {
        for (const core::Scenery& s : core::Sceneries())
            if (s.key == "sky") return s;
        return core::Sceneries().front();
    }
    return core::SceneryForChapter(chapter, chapters[static_cast<std::size_t>(chapter)]);
}

RectTransform* AddSceneryBackground(Transform* canvas, const core::Catalogue& catalogue, int chapter, Camera* camera) {
    const core::Scenery& scenery = ChapterScenery(catalogue, chapter);
    RectTransform* node = ui::Node("Background", canvas, 360, 640, 720 * 1.25f, 1280 * 1.25f);
    ui::AddImage(node, std::string(scenery.sprite));
    if (camera) camera->backgroundColor = scenery.sky;
    return node;
}

engine::Sprite SceneryStrip(const core::Catalogue& catalogue, int chapter, float aspect) {
    const core::Scenery& scenery = ChapterScenery(catalogue, chapter);
    const std::string name(scenery.sprite);
    const auto bytes = Resources::LoadBytes(name);
    const std::string_view text =
        bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())
              : std::string_view();
    std::optional<std::string> strip = core::ScenerySvgStrip(text, aspect, scenery.focus);
    if (!strip) {
        Log::Warning("Scenery " + name + ": no plain view box to cut a strip from; the whole art is shown");
        return Sprite::Load(name);
    }
    char id[32];
    std::snprintf(id, sizeof id, "#strip%.3f", aspect);
    return Sprite::FromSvg(name + id, std::move(*strip));
}

}  // namespace content
