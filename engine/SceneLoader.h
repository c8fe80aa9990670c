#pragma once
// Reads scene and template files. A file is parsed and every object, component and field is read into
// objects that stay out of the scene (staged) and the content checks run on them; only when all of it
// is right does the world take them in. A failure throws ContentError with one message naming the file,
// the object, the field and what was expected, and leaves the world as it was.
//
// Includes. The objects that every level scene carries (the hint's Direction, WinBobbles, the dark
// background, the finger) are written once in includes/LevelCommon.json, a file of the same form as a
// scene. A scene pulls them in with one entry in its top-level "objects" list:
//
//   {"include": "LevelCommon",
//    "override": {"direction": {"Direction": {"direction": [-4, 0, 0]}},
//                 "finger": {"position": [0, 12, 0]}}}
//
// The included objects stand at the entry's place, in their file's order, exactly as if they were
// written there, so they step and draw in that order. Their ids join the scene's: the scene names them
// ("Finger": "#finger") and they name the scene's objects, and an id used on both sides is an error.
// "override" is keyed by the included objects' ids; a block sets object values (name, tag, layer,
// active, position, rotation, scale) and, under a component type the object carries once, that
// component's fields. Ids, children and components stay as the included file has them, and an included
// file includes nothing further. An error in the included file names that file and the scene that
// included it; an error in an overridden value names the scene.
//
// Templates. Every file under templates/, also in subfolders (templates/level04/Cat.json), is a template
// named after its file ("Cat"); its root object carries that name. Names form one namespace: a name
// used by two files anywhere under templates/ is an error naming both.

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "Registry.h"
#include "SceneCatalogue.h"

namespace lh {

class World;

// The parsed scene and include files a world keeps (see World::parsedFiles).
struct ParsedFiles {
    std::unordered_map<std::string, Json> byPath;
};

class SceneLoader {
public:
    explicit SceneLoader(World& world) : world(world) {}

    // Layer names from project.json: index is the layer number.
    std::vector<std::string> ReadProject();
    // The scene catalogue from catalogue.json; empty when the file is absent (a test's own assets).
    SceneCatalogue ReadCatalogue();
    // Every file of templates/, built as templates; references between templates are allowed.
    std::vector<SceneObject*> LoadTemplates();
    // The scene's root objects, built and checked but not yet in the scene.
    std::vector<SceneObject*> StageScene(const std::string& name);
    // Lets a staged tree into the scene (its steps run when the world refreshes it).
    void Unstage(SceneObject& root);
    // Throws staged trees away without running anything of them.
    void Discard(const std::vector<SceneObject*>& roots);

private:
    // A file pulled into a scene by an include entry, with the override written into its objects.
    struct Included {
        std::string name;      // "LevelCommon"
        std::string path;      // "includes/LevelCommon.json"
        Json objects;          // the file's objects, overridden values in place
        const Json* override;  // the entry's override block, or null
    };
    struct ObjectDef {
        const Json* json;
        SceneObject* object;
        std::string id;
        const Included* from;  // the include it came in by; null for the file's own objects
    };
    struct MadeComponent {
        const ObjectDef* def;
        const Json* json;
        const ComponentType* type;
        Component* component;
    };
    struct FileBuild {
        explicit FileBuild(std::string path) : path(std::move(path)) {}
        std::string path;
        bool asTemplate = false;
        std::vector<ObjectDef> objects;  // in file order, parents before children
        std::vector<SceneObject*> roots;
        std::unordered_map<std::string, SceneObject*> ids;
        std::vector<MadeComponent> made;
        std::list<Included> includes;  // a list, so that objects can point into it as it grows
    };

    Json Parse(const std::string& path);
    void BuildObjects(FileBuild& file, const Json& list, SceneObject* parent, bool asTemplate);
    void Include(FileBuild& file, const Json& entry);
    // The file parsed, from the world's kept files when it was parsed before (scenes and includes).
    const Json& ParseKept(const std::string& path);
    void Override(FileBuild& file, Included& included);
    void CreateComponents(FileBuild& file);
    void ReadFields(FileBuild& file);

    // The first object of each component type in the file.
    using FirstOfType = std::unordered_map<const ComponentType*, const ObjectDef*>;
    // The counts and places that component types declare: at most one per object or per scene, only in
    // their own scene, active where the scene's steps need them. Gives where each type first comes.
    FirstOfType CountPieces(FileBuild& file);
    // The pieces a scene needs beside the ones it holds (a level controller's show and registry).
    void CheckNeeds(FileBuild& file, const FirstOfType& first);
    static std::string SceneOf(const FileBuild& file);
    // The counts, each component's own checks, then the pieces its scene needs.
    void RunChecks(FileBuild& file);
    void RequireActive(const FileBuild& file, const ObjectDef& def, const std::string& what);
    [[noreturn]] void Fail(const FileBuild& file, const ObjectDef* object, const std::string& field,
                           const std::string& expected, const Json* got = nullptr,
                           const FieldError* inside = nullptr);
    [[noreturn]] void FailInclude(const FileBuild& file, const std::string& name, const std::string& field,
                                  const std::string& expected, const Json* got = nullptr);
    std::string Origin(const FileBuild& file, const ObjectDef* object, const std::string& field) const;
    std::string IncludedBy(const FileBuild& file, const Included& in) const;
    // Where the template named `name` lives, like "templates/items/Pear.json".
    std::string TemplatePath(const std::string& name) const;
    std::string Describe(const std::string& path) const;

    World& world;
    const Included* including = nullptr;  // while an include's objects are built
};

}  // namespace lh
