#pragma once
// An oyster of level 5: it opens in two steps and offers the next coloured figure, and after its figure
// is placed it closes and, while figures are left, opens again with the next one.

#include "Component.h"
#include "Ref.h"
#include "SpriteRenderer.h"

namespace lh {

class Level5SpawnOyster : public Component {
public:
    ObjectRef ReadyFigure;              // the coloured figure last offered by this oyster
    Ref<SpriteRenderer> _SpriteDrawer;  // the oyster's picture, which shows its stage

    void OnStart() override;
    // The first opening.
    Routine StartStage();
    // Close and, while figures are left, reopen with the next one; run by the pointer controller.
    Routine ChangeStage();

private:
    void Offer();
    void ShowStage(int stage);
};

}  // namespace lh
