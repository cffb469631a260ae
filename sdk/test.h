// Debug component: starts the ads on its first frame and shows a rewarded ad whenever T goes down,
// logging "Result is: Success" or "Result is: Failed" when it ends.
#pragma once
#include "engine/component.h"

namespace GameSDK {

class Test : public engine::Component {
public:
    void Start() override;
    void Update() override;
};

}  // namespace GameSDK
