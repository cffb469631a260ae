// The progress file as the level selection uses it: loaded at start-up (the first byte picks raw file
// bytes or a JSON text enciphered under the game's key), then every level button of the selection
// refreshed from it and the chapter to open on worked out. Whatever the file holds, the selection shows
// a state the game can show: level 1 playable, no button past the table, no overflow.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "board/define.h"
#include "board/level_mgr.h"
#include "content/panel_templates.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "fuzz/fuzz_files.h"
#include "save/data_class_handler.h"
#include "save/file_path.h"
#include "save/game_data_mgr.h"
#include "save/serialize_helper.h"
#include "ui/btn_level.h"
#include "ui/ui_mgr.h"

namespace {

using Handler = DataClassHandler<GameData>;

struct Scene {
    engine::World world;
    std::vector<BtnLevel*> buttons;
};

Scene& TheScene() {
    static Scene* s_Scene = [] {
        engine::Logger::ClearSinks();
        fuzz::UseScratchDataFolder("select");
        FilePath::Reset();
        auto* scene = new Scene();
        RegisterPanelTemplates();
        GameDataMgr::Instance()->Init();
        UIMgr::Instance()->Init();
        UIMgr::Instance()->OpenPanel(UIId::LevelSelectPanel, {std::any(1)});
        for (int i = 0; i < 3; ++i) scene->world.Tick(1.f / 60.f);
        scene->buttons = scene->world.FindObjectsOfType<BtnLevel>(true);
        if (scene->buttons.size() != static_cast<size_t>(Define::MAX_LEVEL)) __builtin_trap();
        return scene;
    }();
    return *s_Scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scene& scene = TheScene();
    if (size == 0) return 0;
    const std::string file = fuzz::ProgressFileFromInput(data, size);

    Handler::Unload();
    const std::string path = Handler::dataFilePath();
    fuzz::WriteFileOrTrap(path, file);
    Handler::Load();
    std::error_code ec;
    std::filesystem::remove(path + ".damaged", ec);  // kept aside by an unreadable input
    GameData* record = Handler::data();
    if (!record) __builtin_trap();

    // One past the last chapter when every level is passed: the selection clamps that to the last page.
    int chapter = LevelMgr::GetChaperByLevel(record->GetLevel());
    if (chapter < 1 || chapter > Define::MAX_CHAPTER + 1) __builtin_trap();
    for (BtnLevel* button : scene.buttons) {
        button->Refresh();
        if (button->Level() == 1 && !button->isEnabled()) __builtin_trap();  // never locked out
    }
    return 0;
}
