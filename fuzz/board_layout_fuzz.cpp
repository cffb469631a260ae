// A layout text built into the real board, as a level start builds it: read, checked, built from the
// templates, then one gravity pass. A layout that does not fit is refused before anything is built, so
// every input costs time linear in its length; one that builds records each filling piece in its cell.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/board_rules.h"
#include "board/grid.h"
#include "board/grid_item.h"
#include "board/layout_reader.h"
#include "content/board_templates.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

engine::World& TheWorld() {
    static engine::World* s_World = [] {
        engine::Logger::ClearSinks();  // the board's warnings would drown the fuzzer's own output
        auto* world = new engine::World();
        RegisterBoardTemplates();
        return world;
    }();
    return *s_World;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::World& world = TheWorld();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LayoutResult<FilledObjConfigList> list = LayoutReader::ReadFilledObjs(text);
    if (!list.ok()) return 0;

    engine::GameObject* go = engine::Resources::Instantiate(Grid::TEMPLATE_PATH);
    Grid* grid = go ? go->GetComponent<Grid>() : nullptr;
    if (!grid) __builtin_trap();
    if (grid->Init(*list)) {
        if (static_cast<int>(grid->GetGridItemList().size()) != grid->size() * grid->size()) __builtin_trap();
        // One fall the rules work out for the built board, shown by it.
        LevelLayout layout;
        layout.filledObjs = *list;
        FallReport fall;
        Fall(PositionFromLayout(layout, grid->size()), &fall);
        grid->RunFall(fall);
    } else if (!grid->GetGridItemList().empty()) {
        __builtin_trap();  // refused, yet cells were made
    }
    world.Destroy(go);
    world.Tick(1.f / 60.f);  // frees the board
    return 0;
}
