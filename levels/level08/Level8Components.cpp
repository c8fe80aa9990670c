#include "Level8Components.h"

#include <string>

#include "Animator.h"
#include "Collider.h"
#include "Level8.h"
#include "Level8Mause.h"
#include "Level8MoveItem.h"
#include "SpriteRenderer.h"
#include "framework/LevelContent.h"
#include "framework/LevelRegistry.h"

namespace lh {

namespace {
// Names one list element for a report: Entry("AllItem", 2) gives "AllItem[2]".
std::string Entry(const char* field, int i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

// Each correct drop lowers CountItem by one and the puzzle ends at zero, so four pieces with an
// authored count of 3 would end it with one piece still loose.
void CheckPieces(const Level8& animal, ContentCheck& check) {
    check.RequireComponentInAll<BoxCollider>(animal.AllItem, "AllItem", "a BoxCollider");
    check.RequireComponentInAll<Level8MoveItem>(animal.AllItem, "AllItem", "Level8MoveItem");
    // The pointer controller finds a piece's animal through the piece's parent.
    for (int i = 0; i < animal.AllItem.Count(); ++i)
        if (const SceneObject* piece = animal.AllItem[i].Get(); piece && piece->Parent() != &animal.Object())
            check.Fail(Entry("AllItem", i), "a piece that is a direct child of its animal");
    // A higher count would keep the animal waiting for a piece it does not have.
    if (animal.CountItem != animal.AllItem.Count())
        check.Fail("CountItem", "the number of pieces in AllItem, " + std::to_string(animal.AllItem.Count()) +
                                    ", not " + std::to_string(animal.CountItem));
    // An authored 1 would let the wait in Level8::Move fall through, and the animal would walk off
    // before a piece was placed.
    if (animal.end != 0) check.Fail("end", "0: the puzzle starts unsolved");
}

void CheckPlaces(const Level8& animal, ContentCheck& check) {
    if (animal.AllPlace.Count() != animal.AllItem.Count())
        check.Fail("AllPlace", "a place for each of the " + std::to_string(animal.AllItem.Count()) + " pieces, not " +
                                   std::to_string(animal.AllPlace.Count()));
    // Compares each pair once, so for three places the pairs are (1,0), (2,0) and (2,1), and the
    // later entry is the one reported. Pieces find their place by name, so a shared name would
    // give one piece two valid places while the hint shows only the first.
    for (int i = 0; i < animal.AllPlace.Count(); ++i)
        for (int j = 0; j < i; ++j)
            if (animal.AllPlace[i] && animal.AllPlace[j] && animal.AllPlace[i]->Name() == animal.AllPlace[j]->Name())
                check.Fail(Entry("AllPlace", i),
                           "a place name used once in the animal, not \"" + animal.AllPlace[i]->Name() + "\" again");
    // Piece i flies to entry i, so a gap or a short list would leave that piece without a
    // destination.
    check.RequireAllSet(animal.AllSpawn, "AllSpawn");
    if (animal.AllSpawn.Count() != animal.AllItem.Count())
        check.Fail("AllSpawn", "a spawn point for each of the " + std::to_string(animal.AllItem.Count()) +
                                   " pieces, not " + std::to_string(animal.AllSpawn.Count()));
}

// An empty NextAnimal passes, as it marks the last animal. One that is already active is refused
// because OnStart would begin its walk while this animal's puzzle is still running.
void CheckAnimal(const Level8& animal, ContentCheck& check) {
    CheckPieces(animal, check);
    CheckPlaces(animal, check);
    if (!animal.BaseSprite) check.Fail("BaseSprite", "the picture the animal shows while its puzzle is open");
    if (!animal.Object().Get<SpriteRenderer>() || !animal.Object().Get<Animator>())
        check.Fail("", "a Sprite and an Animator (the walk) on the animal");
    // One animal at a time: the next one waits, switched off, until this one has walked off.
    if (const SceneObject* next = animal.NextAnimal.Get(); next && (next->ActiveSelf() || !next->Get<Level8>()))
        check.Fail("NextAnimal", "an inactive animal that carries Level8");
}
}  // namespace

void RegisterLevel8Components(ComponentRegistry& r) {
    // The pieces move by the level's own routines, not by MoveItem; a controller sits on each animal.
    r.SceneNeeds("Level8Puzzle", "Level8");  // without it the level could never be won
    AddLevelController<Level8>(r, "Level8", {"AllItem", &Level8::AllItem, {.moveItem = false}},
                               {"AllPlace", &Level8::AllPlace}, CheckAnimal)
        .ManyPerScene()
        .Fields(LH_MEMBERS(Level8, AllSpawn, end, CountItem, BaseSprite, NextAnimal));
    r.Add<Level8MoveItem>("Level8MoveItem").Fields(LH_MEMBERS(Level8MoveItem, _game));
    r.Add<Level8Mause>("Level8Mause");
}

}  // namespace lh
