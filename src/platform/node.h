#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace stackmate::platform {

// Which coordinate system a node's position is in. World nodes are seen through the
// camera; Screen nodes are in pixels of the reference canvas (origin bottom-left, y up),
// scaled to the window. A node inherits the space of its nearest ancestor that sets one.
enum class Space { Inherit, World, Screen };

// A picture (or a plain rectangle when `picture` is empty) of `size` local units,
// centred on the node, multiplied by `tint`.
struct Image {
    std::string picture;  // picture id, e.g. "pieces/0" or "board"; "" draws a rectangle
    Color tint;
    Vec2 size{1, 1};
};

enum class TextAlign { Left, Center, Right };

// A rich-text label (markup: <b>, <size=N>, <#RRGGBB>..</color>, <align=...>, <sprite=N>,
// <voffset=..>, line breaks), laid out in a box of `size` local units centred on the node.
struct Label {
    std::string text;
    Color color;
    float fontSize = 24;  // in local units of the label's space
    TextAlign align = TextAlign::Left;
    Vec2 size{200, 50};
    std::string pictureSet;  // picture sheet for <sprite=N>: picture id pictureSet + "/" + N
};

enum class PointerEventKind { Click, Down, Up, Drag, Enter, Exit };

struct PointerEvent {
    PointerEventKind kind;
    Vec2 screen;  // window pixels, origin top-left
    Vec3 world;   // the point in the node's space (world units or canvas pixels)
    int pointerId = 0;
};

// A rectangle of `size` local units centred on the node that receives pointer events.
struct PointerArea {
    Vec2 size{1, 1};
    std::function<void(const PointerEvent&)> onEvent;
    bool enabled = true;
};

// Named shader-like properties ("_Progress", "_Color", "_MainTex").
struct Material {
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, std::string, std::less<>> textures;

    float GetFloat(std::string_view name, float fallback = 0) const;
    Color GetColor(std::string_view name, Color fallback = {}) const;
    std::string GetTexture(std::string_view name) const;
};

class Node;

// A weak reference to a node that reads null once the node has been destroyed (input routing,
// timers and controllers that must not touch a node another piece of code removed).
class NodeRef {
  public:
    NodeRef() = default;
    explicit NodeRef(const Node* node);
    Node* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { handle_.reset(); }

  private:
    std::weak_ptr<Node* const> handle_;
};

// A scene object. Children are owned by their parent; a node's address is stable.
// Transforms compose from the node up to the root of its space: a node whose space differs
// from its parent's (a Screen canvas under the World scene root) starts a new frame.
class Node {
  public:
    explicit Node(std::string name = "");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t i) const { return children_[i].get(); }

    // Creates a child at the end of the child list.
    Node* AddChild(std::string name);
    // Moves this node under `newParent` (at the end of its children); with keepWorld the
    // world position, rotation and scale are preserved, otherwise the local ones are.
    // Refused (false) for a node without a parent (an owned root), a null parent, or a parent
    // inside this node's own subtree.
    bool SetParent(Node* newParent, bool keepWorld = false);
    // Removes and destroys this node and its subtree; `this` is dangling afterwards. A node
    // without a parent is owned elsewhere (a scene root) and is not destroyed (logged).
    // Do not destroy nodes from inside Visit; pointer handlers may destroy their own node.
    void Destroy();
    void SetSiblingIndex(size_t index);
    size_t SiblingIndex() const;

    // The first descendant with this name (depth first, pre-order); in a path "a/b" the first
    // name is any descendant and every further name a direct child of the one before
    // (the first match in pre-order that completes the path). Null when none or the path is empty.
    Node* Find(std::string_view path) const;
    // Every node of the subtree (this one included) in depth-first pre-order.
    void Visit(const std::function<void(Node&)>& fn);

    bool active = true;
    bool ActiveInHierarchy() const;
    bool IsAncestorOf(const Node& other) const;
    NodeRef Ref() const { return NodeRef(this); }

    Vec3 localPosition;
    float localRotation = 0;  // degrees, counter-clockwise about the view axis
    Vec3 localScale{1, 1, 1};
    Space space = Space::Inherit;
    int sortingOrder = 0;  // drawing order: higher is drawn later (on top); ties keep tree order

    Space EffectiveSpace() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(const Vec3& world);
    float WorldRotation() const;
    // The product of the scales (exact unless a non-uniform scale meets a rotation).
    Vec3 WorldScale() const;
    // Converts a point of this node's local frame to its space's frame and back.
    Vec3 LocalToWorld(const Vec3& local) const;
    Vec3 WorldToLocal(const Vec3& world) const;

    std::optional<Image> image;
    std::optional<Label> label;
    std::optional<PointerArea> pointer;
    std::optional<Material> material;

    // A controller or widget object attached to the node; it lives as long as the node.
    template <class T, class... Args>
    T& Attach(Args&&... args) {
        auto owned = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attachments_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (const auto& a : attachments_)
            if (auto* p = dynamic_cast<T*>(static_cast<Attachment*>(a.get()))) return p;
        return nullptr;
    }

    // The first object of type T attached to a node of this subtree (pre-order), or null:
    // how the game finds an object of a type.
    template <class T>
    T* FindAttached() const {
        if (T* own = Get<T>()) return own;
        for (const auto& child : children_)
            if (T* found = child->template FindAttached<T>()) return found;
        return nullptr;
    }

    // Base of objects attached to nodes.
    struct Attachment {
        virtual ~Attachment() = default;
    };

  private:
    friend class NodeRef;
    std::shared_ptr<Node* const> handle_;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::shared_ptr<Attachment>> attachments_;
};

}  // namespace stackmate::platform
