#include "content/Scenes.h"
#include "engine/App.h"

int main(int argc, char** argv) {
    content::RegisterScenes();
    return engine::App::Get().Main(argc, argv);
}
