#pragma once
// Reads scene and template files. A file is parsed and every object, component and field is read into
// objects that stay out of the scene (staged) and the content checks run on them; only when all of it
// is right does the world take them in. A failure throws ContentError with one message naming the file,
// the object, the field and what was expected, and leaves the world as it was.

#include <string>
#include <unordered_map>
#include <vector>

#include "Registry.h"

namespace lh {

class World;

class SceneLoader {
public:
    explicit SceneLoader(World& world) : world(world) {}

    // Layer names from project.json: index is the layer number.
    std::vector<std::string> ReadProject();
    // Every file of templates/, built as templates; references between templates are allowed.
    std::vector<SceneObject*> LoadTemplates();
    // The scene's root objects, built and checked but not yet in the scene.
    std::vector<SceneObject*> StageScene(const std::string& name);
    // Lets a staged tree into the scene (its steps run when the world refreshes it).
    void Unstage(SceneObject& root);
    // Throws staged trees away without running anything of them.
    void Discard(const std::vector<SceneObject*>& roots);

private:
    struct ObjectDef {
        const Json* json;
        SceneObject* object;
        std::string id;
    };
    struct MadeComponent {
        const ObjectDef* def;
        const Json* json;
        const ComponentType* type;
        Component* component;
    };
    struct FileBuild {
        std::string path;
        bool asTemplate = false;
        std::vector<ObjectDef> objects;  // in file order, parents before children
        std::vector<SceneObject*> roots;
        std::unordered_map<std::string, SceneObject*> ids;
        std::vector<MadeComponent> made;
    };

    Json Parse(const std::string& path);
    void BuildObjects(FileBuild& file, const Json& list, SceneObject* parent, bool asTemplate);
    void CreateComponents(FileBuild& file);
    void ReadFields(FileBuild& file);
    void RunChecks(FileBuild& file);
    void CheckPieces(FileBuild& file);
    [[noreturn]] void Fail(const FileBuild& file, const ObjectDef* object, const std::string& field,
                           const std::string& expected, const Json* got = nullptr,
                           const FieldError* inside = nullptr);
    std::string Describe(const std::string& path) const;

    World& world;
};

}  // namespace lh
