/*
 * Each singleton component requests its world's watch on construction; on destruction the watch
 * passes that world's generation to MarkQuitting.
 */
#include "frame/mono_singleton.h"

namespace GameFrame {

MonoSingletonBase::MonoSingletonBase() {
    if (engine::World* world = engine::World::CurrentOrNull()) world->System<MonoSingletonWatch>();
}

void MonoSingletonWatch::OnComponentDestroyed(engine::Component& c) {
    if (auto* singleton = dynamic_cast<MonoSingletonBase*>(&c)) singleton->MarkQuitting(c.world().generation());
}

}  // namespace GameFrame
