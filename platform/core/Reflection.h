// What the engine knows about a component type: its name, its fields by name and kind, its bound
// operations, and its set-up priority. Every component class describes itself once, in a static
// `describe`, and everything that reads or writes fields generically builds on that: scene files,
// link remapping when a template is copied, state dumps.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Math.h"
#include "platform/core/Recycled.h"
#include "platform/core/Ref.h"

namespace platform {

class Collider;
class Component;
struct Collision;
class ImmediateGui;
class SceneObject;
class TypeInfo;
struct FieldInfo;

// A link to a template: an object tree outside the scene that is copied on demand.
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(SceneObject* t); // out of line: needs SceneObject complete
    SceneObject* get() const { return ref_.get(); }
    SceneObject* operator->() const { return ref_.get(); }
    SceneObject& operator*() const { return *ref_.get(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    bool operator==(const TemplateRef& o) const { return get() == o.get(); }

private:
    Ref<SceneObject> ref_;
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Curve,
    Object,
    Template,
    Component,
    Enum,
    Struct,
    Array
};

const char* fieldKindName(FieldKind kind);

// Named values of an enum field; specialise for each enum a field uses.
template <class E>
struct EnumNames;

struct StructInfo {
    std::string name;
    std::vector<FieldInfo> fields;

    const FieldInfo* field(std::string_view fieldName) const;
};

// Describes one C++ type a field can have, with type-erased access to its value.
struct FieldType {
    FieldKind kind = FieldKind::Bool;
    std::string name; // "float", "Enemy", "array of Collider", ...

    // Texts, whichever storage they keep their characters in.
    std::string_view (*getText)(const void* field) = nullptr;
    void (*setText)(void* field, std::string_view value) = nullptr;
    // Object and Template links.
    SceneObject* (*getObject)(const void* field) = nullptr;
    void (*setObject)(void* field, SceneObject* value) = nullptr;
    // Component links: the target type's check and access.
    bool (*accepts)(const Component* target) = nullptr;
    Component* (*getComponent)(const void* field) = nullptr;
    void (*setComponent)(void* field, Component* value) = nullptr;
    // Enums.
    std::vector<std::pair<std::string, int>> enumValues;
    int (*getEnum)(const void* field) = nullptr;
    void (*setEnum)(void* field, int value) = nullptr;
    // Structs.
    const StructInfo* structInfo = nullptr;
    // Arrays.
    const FieldType* element = nullptr;
    std::size_t (*size)(const void* field) = nullptr;
    void (*resize)(void* field, std::size_t n) = nullptr;
    void* (*at)(void* field, std::size_t i) = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // From a pointer to the owner (the exact described class) to the field.
    std::function<void*(void* owner)> address;
    // For a template link: the component types the linked template's root must carry, so that a file
    // linking a template the component cannot use is refused where it links it.
    std::vector<std::string> templateNeeds;
    // The field links objects the component switches on and off (a pose list): they must lie outside
    // the component's own object and those holding it, or the component would switch itself.
    bool switchesObjects = false;

    template <class T>
    T& as(void* owner) const {
        return *static_cast<T*>(address(owner));
    }
};

// The argument of a bound operation, as a control or an animation event passes it.
using Argument = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgumentKind { None, Int, Float, Bool, Text };
const char* argumentKindName(ArgumentKind kind);

struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(Component& self, const Argument& arg)> call;
};

// A check of a component's values taken together, once a file has set them all (lists that go
// together must be as long as each other, an index must point into its list): what is wrong, or ""
// when nothing is. Files report it at the component's place.
using ValueCheck = std::function<std::string(const Component& self)>;

template <class T>
const FieldType& fieldTypeOf();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
concept Describable = requires {
    T::describe;
};

template <class T>
std::string linkTargetName() {
    if constexpr (requires { T::kTypeName; }) {
        return std::string(T::kTypeName);
    } else {
        return "component";
    }
}

template <class T>
FieldType makeFieldType();

} // namespace detail

// Collects a type's fields and operations. Used by components and by plain structs alike.
template <class T>
class Describe {
public:
    explicit Describe(std::vector<FieldInfo>& fields, std::vector<OperationInfo>* ops = nullptr,
                      int* priority = nullptr, std::vector<ValueCheck>* checks = nullptr)
        : fields_(fields), ops_(ops), priority_(priority), checks_(checks) {}

    template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> Describe& field(std::string name, V Owner::*member) {
        fields_.push_back(
            FieldInfo{std::move(name),
                      &fieldTypeOf<V>(),
                      [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); },
                      {}});
        return *this;
    }

    template <class Owner>
    requires std::is_base_of_v<Owner, T> Describe& operation(std::string name, void (Owner::*fn)()) {
        return addOperation(std::move(name), ArgumentKind::None,
                            [fn](Component& self, const Argument&) { (cast(self).*fn)(); });
    }
    template <class Owner>
    requires std::is_base_of_v<Owner, T> Describe& operation(std::string name, void (Owner::*fn)(int)) {
        return addOperation(std::move(name), ArgumentKind::Int, [fn](Component& self, const Argument& a) {
            (cast(self).*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
        });
    }
    template <class Owner>
    requires std::is_base_of_v<Owner, T> Describe& operation(std::string name, void (Owner::*fn)(float)) {
        return addOperation(std::move(name), ArgumentKind::Float, [fn](Component& self, const Argument& a) {
            (cast(self).*fn)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.0f);
        });
    }
    template <class Owner>
    requires std::is_base_of_v<Owner, T> Describe& operation(std::string name, void (Owner::*fn)(bool)) {
        return addOperation(std::move(name), ArgumentKind::Bool, [fn](Component& self, const Argument& a) {
            (cast(self).*fn)(std::holds_alternative<bool>(a) && std::get<bool>(a));
        });
    }
    template <class Owner>
    requires std::is_base_of_v<Owner, T> Describe& operation(std::string name,
                                                             void (Owner::*fn)(const std::string&)) {
        return addOperation(std::move(name), ArgumentKind::Text, [fn](Component& self, const Argument& a) {
            static const std::string empty;
            (cast(self).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : empty);
        });
    }

    // The template that the field described last links to must carry these component types at its root.
    Describe& needsOnTemplate(std::vector<std::string> typeNames) {
        if (!fields_.empty()) fields_.back().templateNeeds = std::move(typeNames);
        return *this;
    }

    // Marks the field described last as one whose objects the component switches on and off.
    Describe& switchesObjects() {
        if (!fields_.empty()) fields_.back().switchesObjects = true;
        return *this;
    }

    // Lower runs first among the set-ups of one batch; the default is 0.
    Describe& setUpPriority(int priority) {
        if (priority_) *priority_ = priority;
        return *this;
    }

    // Adds a check of the values as a whole (see ValueCheck).
    Describe& check(std::function<std::string(const T&)> fn) {
        if (checks_)
            checks_->push_back(
                [fn = std::move(fn)](const Component& self) { return fn(static_cast<const T&>(self)); });
        return *this;
    }

private:
    static T& cast(Component& c) { return static_cast<T&>(c); }

    Describe& addOperation(std::string name, ArgumentKind kind,
                           std::function<void(Component&, const Argument&)> call) {
        if (ops_) ops_->push_back(OperationInfo{std::move(name), kind, std::move(call)});
        return *this;
    }

    std::vector<FieldInfo>& fields_;
    std::vector<OperationInfo>* ops_;
    int* priority_;
    std::vector<ValueCheck>* checks_;
};

// Everything the engine knows about one component class.
class TypeInfo {
public:
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<ValueCheck> checks;
    int setUpPriority = 0;
    // Makes a fresh component with its constructor defaults; empty for abstract types.
    std::function<std::unique_ptr<Component>()> create;
    // From the base pointer to the exact class, as field addresses expect it.
    void* (*self)(Component*) = nullptr;
    // Whether the class (or a base below Component) has its own frame / fixed-step hook, so the scene
    // calls only those each frame and step. True when it cannot tell (a private override).
    bool hasFrameHook = true;
    bool hasFixedStepHook = true;
    // The same for the contact hooks (collision begin and end, trigger enter and exit): a contact
    // is delivered only to the components whose class hears one of them.
    bool hasContactHook = true;
    // Whether any field can hold a link (worked out on first use: -1 not yet, 0 no, 1 yes), and which
    // ones, so that copying a component walks only those.
    mutable signed char holdsLinks = -1;
    // Each with its place in the object, taken at the first copy (fixed for the class): the copy
    // then reads the field without calling its address function.
    struct LinkField {
        const FieldInfo* field;
        std::ptrdiff_t offset;
    };
    mutable std::vector<LinkField> linkFields;
    bool hasGuiHook = true;

    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view opName) const;

    template <class T>
    static const TypeInfo& of();
};

namespace detail {

template <class T>
constexpr bool overridesFrame() {
    if constexpr (requires { &T::onFrame; }) {
        return !std::is_same_v<decltype(&T::onFrame), void (Component::*)(float)>;
    } else {
        return true;
    }
}

template <class T>
constexpr bool overridesFixedStep() {
    if constexpr (requires { &T::onFixedStep; }) {
        return !std::is_same_v<decltype(&T::onFixedStep), void (Component::*)(float)>;
    } else {
        return true;
    }
}

// A hook of Component's own is found on T as Component's member; any other is an override.
template <class T>
constexpr bool overridesContact() {
    using CollisionHook = void (Component::*)(const Collision&);
    using TriggerHook = void (Component::*)(Collider&);
    if constexpr (requires {
                      &T::onCollisionBegin;
                      &T::onCollisionEnd;
                      &T::onTriggerEnter;
                      &T::onTriggerExit;
                  }) {
        return !std::is_same_v<decltype(&T::onCollisionBegin), CollisionHook> ||
               !std::is_same_v<decltype(&T::onCollisionEnd), CollisionHook> ||
               !std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook> ||
               !std::is_same_v<decltype(&T::onTriggerExit), TriggerHook>;
    } else {
        return true;
    }
}

template <class T>
constexpr bool overridesGui() {
    if constexpr (requires { &T::onGui; }) {
        return !std::is_same_v<decltype(&T::onGui), void (Component::*)(ImmediateGui&)>;
    } else {
        return true;
    }
}

} // namespace detail

template <class T>
const TypeInfo& TypeInfo::of() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = std::string(T::kTypeName);
        Describe<T> d(t.fields, &t.operations, &t.setUpPriority, &t.checks);
        T::describe(d);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        t.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        t.hasFrameHook = detail::overridesFrame<T>();
        t.hasFixedStepHook = detail::overridesFixedStep<T>();
        t.hasGuiHook = detail::overridesGui<T>();
        t.hasContactHook = detail::overridesContact<T>();
        return t;
    }();
    return info;
}

namespace detail {

template <class T>
FieldType makeFieldType() {
    FieldType t;
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = FieldKind::Bool;
        t.name = "bool";
    } else if constexpr (std::is_same_v<T, int>) {
        t.kind = FieldKind::Int;
        t.name = "int";
    } else if constexpr (std::is_same_v<T, float>) {
        t.kind = FieldKind::Float;
        t.name = "float";
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, RecycledString>) {
        t.kind = FieldKind::String;
        t.name = "text";
        t.getText = [](const void* f) { return std::string_view(*static_cast<const T*>(f)); };
        t.setText = [](void* f, std::string_view v) { static_cast<T*>(f)->assign(v); };
    } else if constexpr (std::is_same_v<T, Vec2>) {
        t.kind = FieldKind::Vec2;
        t.name = "vector2";
    } else if constexpr (std::is_same_v<T, Vec3>) {
        t.kind = FieldKind::Vec3;
        t.name = "vector3";
    } else if constexpr (std::is_same_v<T, Color>) {
        t.kind = FieldKind::Color;
        t.name = "colour";
    } else if constexpr (std::is_same_v<T, Curve>) {
        t.kind = FieldKind::Curve;
        t.name = "curve";
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        t.kind = FieldKind::Template;
        t.name = "template";
        t.getObject = [](const void* f) { return static_cast<const TemplateRef*>(f)->get(); };
        t.setObject = [](void* f, SceneObject* v) { *static_cast<TemplateRef*>(f) = TemplateRef(v); };
    } else if constexpr (std::is_same_v<T, Ref<SceneObject>>) {
        t.kind = FieldKind::Object;
        t.name = "object";
        t.getObject = [](const void* f) { return static_cast<const Ref<SceneObject>*>(f)->get(); };
        t.setObject = [](void* f, SceneObject* v) { static_cast<Ref<SceneObject>*>(f)->reset(v); };
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        t.kind = FieldKind::Component;
        t.name = linkTargetName<Target>();
        t.accepts = [](const Component* c) {
            return c == nullptr || dynamic_cast<const Target*>(c) != nullptr;
        };
        t.getComponent = [](const void* f) -> Component* { return static_cast<const T*>(f)->get(); };
        t.setComponent = [](void* f, Component* v) {
            static_cast<T*>(f)->reset(v ? dynamic_cast<Target*>(v) : nullptr);
        };
    } else if constexpr (std::is_enum_v<T>) {
        t.kind = FieldKind::Enum;
        t.name = "choice";
        for (auto& [name, value] : EnumNames<T>::values) {
            t.enumValues.emplace_back(std::string(name), static_cast<int>(value));
        }
        t.getEnum = [](const void* f) { return static_cast<int>(*static_cast<const T*>(f)); };
        t.setEnum = [](void* f, int v) { *static_cast<T*>(f) = static_cast<T>(v); };
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        t.kind = FieldKind::Array;
        t.element = &fieldTypeOf<E>();
        t.name = "array of " + t.element->name;
        t.size = [](const void* f) { return static_cast<const T*>(f)->size(); };
        t.resize = [](void* f, std::size_t n) { static_cast<T*>(f)->resize(n); };
        t.at = [](void* f, std::size_t i) -> void* { return &(*static_cast<T*>(f))[i]; };
    } else if constexpr (Describable<T>) {
        static StructInfo info = [] {
            StructInfo s;
            s.name = std::string(T::kTypeName);
            Describe<T> d(s.fields);
            T::describe(d);
            return s;
        }();
        t.kind = FieldKind::Struct;
        t.name = info.name;
        t.structInfo = &info;
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a described field");
    }
    return t;
}

} // namespace detail

template <class T>
const FieldType& fieldTypeOf() {
    static const FieldType type = detail::makeFieldType<T>();
    return type;
}

// One link slot found while walking a component's fields.
struct LinkSlot {
    const FieldType* type; // Object, Template or Component kind
    void* field;
};

// Calls `visit` for every link (object, template, component), also inside arrays and structs.
void forEachLink(Component& component, const std::function<void(const LinkSlot&)>& visit);

} // namespace platform
