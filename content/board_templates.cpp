#include "content/board_templates.h"

#include <memory>
#include <string>
#include <string_view>

#include "board/coin.h"
#include "board/door.h"
#include "board/grid.h"
#include "board/grid_item.h"
#include "board/limited_movable_board.h"
#include "board/movable_board.h"
#include "board/one_side_board.h"
#include "board/player_controller.h"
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

engine::SpriteRenderer* AddSprite(GameObject* go, std::string_view sprite, Color color, float size, int order) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>(std::string(sprite), color);
    sr->SetSize({size, size});
    sr->SetSortingOrder(order);
    return sr;
}

void AddBox(GameObject* go) { go->AddComponent<engine::BoxCollider2D>()->SetSize({PIECE_BOX, PIECE_BOX}); }

void AddCircle(GameObject* go) { go->AddComponent<engine::CircleCollider2D>()->SetRadius(PICKUP_RADIUS); }

std::string TemplateOf(FilledObjType kind) { return std::string(KindRow(kind).templatePath); }

// The piece component of a plain block, by what the block does in play.
void AddBlockPiece(GameObject* go, FilledObjType kind) {
    switch (RoleOf(kind)) {
        case PieceRole::Loose:
            go->AddComponent<MovableBoard>()->SetKind(kind);
            break;
        case PieceRole::TrackBlock:
            go->AddComponent<LimitedMovableBoard>();
            break;
        default:
            go->AddComponent<StaticBoard>();
            break;
    }
}

// Every kind whose template is nothing but its picture, a contact box and its piece, from its row.
void RegisterPlainBlocks() {
    for (const PieceKind& row : PIECE_KINDS) {
        if (!row.plainBlock) continue;
        const FilledObjType kind = row.kind;
        const std::string name(row.word), sprite(row.picture);
        engine::Resources::Register(std::string(row.templatePath), [=](World& world) {
            GameObject* go = world.CreateObject(name);
            AddSprite(go, sprite, WHITE, PIECE_SIZE, ORDER_PIECE);
            AddBox(go);
            AddBlockPiece(go, kind);
            return go;
        });
    }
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
    engine::Resources::Register(TemplateOf(FilledObjType::Player), [](World& world) {
        GameObject* go = world.CreateObject("Player");
        go->SetTag("Player");
        AddBox(go);
        go->AddComponent<PlayerController>();
        GameObject* body = world.CreateObject("Body", &go->transform());
        AddSprite(body, KindRow(FilledObjType::Player).picture, WHITE, PIECE_SIZE, ORDER_HERO);
        body->AddComponent<engine::Animator>()->SetController(std::string(PLAYER_ANIM_PATH));
        return go;
    });

    engine::Resources::Register(TemplateOf(FilledObjType::Door), [](World& world) {
        GameObject* go = world.CreateObject("Door");
        AddBox(go);
        go->AddComponent<Door>();
        GameObject* frame = world.CreateObject("DoorFrame", &go->transform());
        AddSprite(frame, KindRow(FilledObjType::Door).picture, WHITE, PIECE_SIZE, ORDER_PIECE);
        frame->AddComponent<engine::Animator>()->SetController(std::string(DOOR_ANIM_PATH));
        // The lamp over the doorway glows between two greens (the door's glow cycle tints it).
        GameObject* side = world.CreateObject("GreenSide", &go->transform());
        side->transform().SetLocalPosition({0, 0.2f, 0});
        AddSprite(side, "piece/door_glow", Color{0, 1, 0, 1}, 0.16f, ORDER_PIECE + 1);
        return go;
    });

    RegisterPlainBlocks();

    engine::Resources::Register(TemplateOf(FilledObjType::OneSideBoardHorizontal), [](World& world) {
        GameObject* go = world.CreateObject("OneSideBoard");
        AddSprite(go, KindRow(FilledObjType::OneSideBoardHorizontal).picture, WHITE, PIECE_SIZE, ORDER_PIECE);
        AddBox(go);
        go->AddComponent<OneSideBoard>()->m_InitDir = BoardDir::Horizontal;
        return go;
    });

    engine::Resources::Register(TemplateOf(FilledObjType::Star), [](World& world) {
        GameObject* go = world.CreateObject("Star");
        AddSprite(go, KindRow(FilledObjType::Star).picture, WHITE, PICKUP_SIZE, ORDER_PICKUP);
        AddCircle(go);
        go->AddComponent<Star>();
        return go;
    });

    engine::Resources::Register(TemplateOf(FilledObjType::Coin), [](World& world) {
        GameObject* go = world.CreateObject("Coin");
        AddCircle(go);
        go->AddComponent<Coin>();
        GameObject* face = world.CreateObject("CoinFace", &go->transform());
        AddSprite(face, KindRow(FilledObjType::Coin).picture, WHITE, PICKUP_SIZE, ORDER_PICKUP);
        face->AddComponent<engine::Animator>()->SetController(std::string(COIN_ANIM_PATH));
        return go;
    });

    // Track pieces are drawn along a row; the vertical one and the column tracks are turned a quarter.
    auto registerTrack = [](const std::string& path, const char* name, float rotation) {
        engine::Resources::Register(path, [=](World& world) {
            GameObject* go = world.CreateObject(name);
            AddSprite(go, KindRow(FilledObjType::HorizontalTrack).picture, WHITE, 0.96f, ORDER_TRACK);
            go->transform().SetLocalRotation(rotation);
            return go;
        });
    };
    registerTrack("Item/BoardTrack", "BoardTrack", 0);
    registerTrack(TemplateOf(FilledObjType::HorizontalTrack), "HorizontalTrack", 0);
    registerTrack(TemplateOf(FilledObjType::VerticalTrack), "VerticalTrack", 90);
}
