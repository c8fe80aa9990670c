#pragma once
// A button on the canvas: a press and release on its image calls the method its scene file binds.

#include <string>

#include "Component.h"
#include "Ref.h"

namespace lh {

class UiButton : public Component {
public:
    ObjectRef target;       // the object whose component receives the click
    std::string component;  // that component's type name
    std::string method;     // the method to call, as registered with the component type
    bool interactable = true;

    // Whether a canvas point lies on the button's image.
    bool Contains(Vec2 canvasPoint) const;
    // Calls the bound method; logged and ignored if its target has gone.
    void Click();
};

}  // namespace lh
