#include "content/board_templates.h"

#include <memory>
#include <string>

#include "board/coin.h"
#include "board/door.h"
#include "board/grid.h"
#include "board/grid_item.h"
#include "board/limited_movable_board.h"
#include "board/movable_board.h"
#include "board/one_side_board.h"
#include "board/player_controller.h"
#include "board/police.h"
#include "board/star.h"
#include "board/static_board.h"
#include "content/drop_shadow.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/resources.h"
#include "engine/rigid_sprite_group.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::World;

constexpr float PIECE_SIZE = 0.9f;
constexpr float PICKUP_SIZE = 0.7f;
// The pictures carry their own colours (cream cells in a plum frame, bright pieces); an untinted
// sprite shows them as painted. Only the door's lamp is tinted, by its glow.
constexpr Color WHITE{1, 1, 1, 1};

engine::SpriteRenderer* AddSprite(GameObject* go, const char* sprite, Color color, float size, int order) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>(sprite, color);
    sr->SetSize({size, size});
    sr->SetSortingOrder(order);
    return sr;
}

void AddBox(GameObject* go) { go->AddComponent<engine::BoxCollider2D>()->SetSize({PIECE_BOX, PIECE_BOX}); }

void AddCircle(GameObject* go) { go->AddComponent<engine::CircleCollider2D>()->SetRadius(PICKUP_RADIUS); }

// A piece whose picture is its own: root with sprite, contact box and the piece component.
template <class Piece>
void RegisterBlock(const char* path, const char* name, const char* sprite, Color color) {
    engine::Resources::Register(path, [=](World& world) {
        GameObject* go = world.CreateObject(name);
        AddSprite(go, sprite, color, PIECE_SIZE, ORDER_PIECE);
        AddBox(go);
        go->AddComponent<Piece>();
        return go;
    });
}

void RegisterControllers() {
    auto player = std::make_shared<engine::AnimatorController>();
    player->AddState("Idle", {"Idle", 1.f, true})
        .AddState("Smile", {"Smile", 1.f, true})
        .AddTransition("Idle", "Smile", "Smile", true)
        .AddTransition("Smile", "Idle", "Smile", false);
    engine::Resources::RegisterAsset<engine::AnimatorController>(PLAYER_ANIM_PATH, player);

    auto door = std::make_shared<engine::AnimatorController>();
    door->AddState("Closed", {"Closed", 1.f, true})
        .AddState("Open", {"Open", 0.3f, false})
        .AddTransition("Closed", "Open", "Open", true)
        .AddTransition("Open", "Closed", "Open", false);
    engine::Resources::RegisterAsset<engine::AnimatorController>(DOOR_ANIM_PATH, door);

    // The coin's flourish does not loop: its end tells the coin to go back to rest.
    auto coin = std::make_shared<engine::AnimatorController>();
    coin->AddState("Still", {"Still", 1.f, true})
        .AddState("Idle", {"Idle", 0.8f, false})
        .AddTransition("Still", "Idle", "Idle", true)
        .AddTransition("Idle", "Still", "Idle", false);
    engine::Resources::RegisterAsset<engine::AnimatorController>(COIN_ANIM_PATH, coin);
}

}  // namespace

void RegisterBoardTemplates() {
    RegisterControllers();

    engine::Resources::Register(Grid::CELL_TEMPLATE_PATH, [](World& world) {
        GameObject* go = world.CreateObject("GridItem");
        AddSprite(go, "board/cell", WHITE, 0.96f, ORDER_CELL);
        go->AddComponent<GridItem>();
        return go;
    });

    engine::Resources::Register(Grid::TEMPLATE_PATH, [](World& world) {
        GameObject* go = world.CreateObject("Grid");
        auto* grid = go->AddComponent<Grid>();
        // The cells, the frame and its shadow and the pieces turn with the board as one piece (the
        // hero's counter-turn keeps it apart), so a turn draws them upright once and turns that.
        go->AddComponent<engine::RigidSpriteGroup>();
        grid->gridWidth = grid->gridHeight = Grid::SIZE;
        grid->gridCellSize = 1;
        grid->gridItemPrefab = Grid::CELL_TEMPLATE_PATH;
        GameObject* frame = world.CreateObject("Frame", &go->transform());
        // Wide enough for the rim and lip to sit outside the cell block.
        AddSprite(frame, "board/frame", WHITE, 7.8f, ORDER_FRAME);
        // Under the frame, falling straight down on screen whichever way the board stands.
        GameObject* shadow = world.CreateObject("Shadow", &frame->transform());
        AddSprite(shadow, "board/shadow", WHITE, 8.1f, ORDER_FRAME - 1);
        shadow->AddComponent<DropShadow>();
        return go;
    });

    // The hero's picture and controller sit on a child, which the counter-turn carries with the root.
    engine::Resources::Register("Item/Player", [](World& world) {
        GameObject* go = world.CreateObject("Player");
        go->SetTag("Player");
        AddBox(go);
        go->AddComponent<PlayerController>();
        GameObject* body = world.CreateObject("Body", &go->transform());
        AddSprite(body, "piece/player", WHITE, PIECE_SIZE, ORDER_HERO);
        body->AddComponent<engine::Animator>()->SetController(std::string(PLAYER_ANIM_PATH));
        return go;
    });

    engine::Resources::Register("Item/Door", [](World& world) {
        GameObject* go = world.CreateObject("Door");
        AddBox(go);
        go->AddComponent<Door>();
        GameObject* frame = world.CreateObject("DoorFrame", &go->transform());
        AddSprite(frame, "piece/door", WHITE, PIECE_SIZE, ORDER_PIECE);
        frame->AddComponent<engine::Animator>()->SetController(std::string(DOOR_ANIM_PATH));
        // The lamp over the doorway glows between two greens (the door's glow cycle tints it).
        GameObject* side = world.CreateObject("GreenSide", &go->transform());
        side->transform().SetLocalPosition({0, 0.2f, 0});
        AddSprite(side, "piece/door_glow", Color{0, 1, 0, 1}, 0.16f, ORDER_PIECE + 1);
        return go;
    });

    RegisterBlock<StaticBoard>("Item/StaticBoard", "StaticBoard", "piece/static", WHITE);
    RegisterBlock<MovableBoard>("Item/MovableBoard", "MovableBoard", "piece/movable", WHITE);
    RegisterBlock<LimitedMovableBoard>("Item/LimitedMovableBoard", "LimitedMovableBoard", "piece/limited", WHITE);
    RegisterBlock<Police>("Item/Police", "Police", "piece/police", WHITE);

    engine::Resources::Register("Item/OneSideBoard", [](World& world) {
        GameObject* go = world.CreateObject("OneSideBoard");
        AddSprite(go, "piece/oneside", WHITE, PIECE_SIZE, ORDER_PIECE);
        AddBox(go);
        go->AddComponent<OneSideBoard>()->m_InitDir = BoardDir::Horizontal;
        return go;
    });

    engine::Resources::Register("Item/Star", [](World& world) {
        GameObject* go = world.CreateObject("Star");
        AddSprite(go, "piece/star", WHITE, PICKUP_SIZE, ORDER_PICKUP);
        AddCircle(go);
        go->AddComponent<Star>();
        return go;
    });

    engine::Resources::Register("Item/Coin", [](World& world) {
        GameObject* go = world.CreateObject("Coin");
        AddCircle(go);
        go->AddComponent<Coin>();
        GameObject* face = world.CreateObject("CoinFace", &go->transform());
        AddSprite(face, "piece/coin", WHITE, PICKUP_SIZE, ORDER_PICKUP);
        face->AddComponent<engine::Animator>()->SetController(std::string(COIN_ANIM_PATH));
        return go;
    });

    // Track pieces are drawn along a row; the vertical one and the column tracks are turned a quarter.
    auto registerTrack = [](const char* path, const char* name, float rotation) {
        engine::Resources::Register(path, [=](World& world) {
            GameObject* go = world.CreateObject(name);
            AddSprite(go, "piece/track", WHITE, 0.96f, ORDER_TRACK);
            go->transform().SetLocalRotation(rotation);
            return go;
        });
    };
    registerTrack("Item/BoardTrack", "BoardTrack", 0);
    registerTrack("Item/HorizontalTrack", "HorizontalTrack", 0);
    registerTrack("Item/VerticalTrack", "VerticalTrack", 90);
}
