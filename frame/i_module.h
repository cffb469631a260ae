// A module of the start-up sequence: started with the scene component that hosts its routines, then
// polled once a frame until it reports that it is finished.
#pragma once

namespace engine {
class Component;
}

namespace GameFrame {

class IModule {
public:
    virtual ~IModule() = default;
    virtual void Init(engine::Component* host) = 0;
    virtual bool IsFinished() const = 0;
};

}  // namespace GameFrame
