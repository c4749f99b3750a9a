/*
 * Implements the scene tree: ownership, lookup by name and transforms. A child is owned by its
 * parent's child list, and reparenting or destroying it moves that pointer out before its slot is
 * erased. World queries climb through FrameParent, so the chain ends where a node sets a space
 * other than its parent's; points convert recursively, while rotation and scale accumulate in
 * loops. Weak references watch a small handle owned by the node, which the destructor releases
 * first.
 */
#include "platform/node.h"

#include <algorithm>
#include <numbers>

#include "platform/log.h"

namespace stackmate::platform {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// Turns counter-clockwise with y up and leaves z alone: (1, 0) by 90 degrees becomes about (0, 1).
Vec3 Rotate(const Vec3& p, float degrees) {
    if (degrees == 0) return p;
    const float radians = degrees * kDegreesToRadians;
    const float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// A zero divisor gives 0 instead of infinity or NaN, so an axis collapsed by scale 0 still
// converts to a finite coordinate.
float SafeDivide(float value, float by) {
    return by == 0 ? 0 : value / by;
}

// The parent whose frame this node's transform composes with, or null at a frame root.
const Node* FrameParent(const Node& node) {
    const Node* parent = node.Parent();
    if (!parent) return nullptr;
    // A node that names the same space as its parent still composes with it; only a differing
    // space starts a new frame.
    if (node.space != Space::Inherit && node.space != parent->EffectiveSpace()) return nullptr;
    return parent;
}

}  // namespace

NodeRef::NodeRef(const Node* node) {
    if (node) handle_ = node->handle_;
}

// Locking fails once ~Node has reset the handle. The handle only stores the address, so the
// pointer returned here does not keep the node alive.
Node* NodeRef::Get() const {
    auto locked = handle_.lock();
    return locked ? *locked : nullptr;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    auto it = colors.find(name);
    return it == colors.end() ? fallback : it->second;
}

std::string Material::GetTexture(std::string_view name) const {
    auto it = textures.find(name);
    return it == textures.end() ? std::string() : it->second;
}

Node::Node(std::string name)
    : handle_(std::make_shared<Node* const>(this)), name_(std::move(name)) {}

Node::~Node() {
    // References read null from here on, also while the subtree is torn down.
    handle_.reset();
    // Attachments go before the children, so their destructors run while the child nodes still
    // exist.
    attachments_.clear();
    children_.clear();
}

Node* Node::AddChild(std::string name) {
    children_.push_back(std::make_unique<Node>(std::move(name)));
    children_.back()->parent_ = this;
    return children_.back().get();
}

bool Node::IsAncestorOf(const Node& other) const {
    for (const Node* p = other.parent_; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

bool Node::SetParent(Node* newParent, bool keepWorld) {
    // Accepting a node of this subtree would cut it off from the root in an ownership cycle. The
    // current parent is accepted, which moves the node to the end of the list.
    if (!newParent || !parent_ || newParent == this || IsAncestorOf(*newParent)) return false;
    // Read before the move, because these values depend on the old parent chain.
    const Vec3 worldPosition = WorldPosition();
    const float worldRotation = WorldRotation();
    const Vec3 worldScale = WorldScale();

    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    newParent->children_.push_back(std::move(self));
    parent_ = newParent;

    if (keepWorld) {
        const Node* frameParent = FrameParent(*this);
        const float parentRotation = frameParent ? frameParent->WorldRotation() : 0;
        const Vec3 parentScale = frameParent ? frameParent->WorldScale() : Vec3{1, 1, 1};
        // Rotations add and scales multiply along the chain, so the inverse is subtraction and
        // division: world rotation 90 under a parent at 30 leaves 60, world scale 6 under 2 leaves
        // 3.
        localRotation = worldRotation - parentRotation;
        localScale = {SafeDivide(worldScale.x, parentScale.x),
                      SafeDivide(worldScale.y, parentScale.y),
                      SafeDivide(worldScale.z, parentScale.z)};
        // Solved through the new parent_, so it must follow the reassignment above.
        SetWorldPosition(worldPosition);
    }
    return true;
}

void Node::Destroy() {
    if (!parent_) {
        LogError("a root node cannot be destroyed: " + name_);
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    // Take ownership first so that the sibling list is consistent while the subtree dies.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    // Deletes this object; no member may be touched after this line.
    self.reset();
}

void Node::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const size_t from = SiblingIndex();
    // An index past the end means the last place. The subtraction cannot wrap, since the list
    // holds at least this node.
    const size_t to = std::min(index, siblings.size() - 1);
    // Rotating only the range between both places keeps the others in order: in A B C D, moving B
    // to 3 gives A C D B, and moving D to 1 gives A D B C.
    if (from < to)
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1,
                    siblings.begin() + to + 1);
    else if (to < from)
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
}

size_t Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

namespace {

// Walks `segments` (separated by '/') as a chain of direct children below `node`.
Node* FindChildPath(const Node& node, std::string_view segments) {
    const size_t slash = segments.find('/');
    const std::string_view first = segments.substr(0, slash);
    // An empty segment, as in "a//b" or a trailing slash, matches nothing, even if a child has an
    // empty name.
    if (first.empty()) return nullptr;
    for (const auto& child : node.Children()) {
        if (child->Name() != first) continue;
        if (slash == std::string_view::npos) return child.get();
        // A failed branch does not end the search, because a later sibling may have the same name
        // and complete the path.
        if (Node* found = FindChildPath(*child, segments.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Pre-order search of the descendants for a node that starts `path`.
Node* FindDescendantPath(const Node& node, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& child : node.Children()) {
        if (child->Name() == first) {
            if (slash == std::string_view::npos) return child.get();
            if (Node* found = FindChildPath(*child, path.substr(slash + 1))) return found;
        }
        // Also reached when this child matched the first name but not the rest, so a deeper node
        // of the same name can still start the path.
        if (Node* found = FindDescendantPath(*child, path)) return found;
    }
    return nullptr;
}

}  // namespace

Node* Node::Find(std::string_view path) const {
    // A leading slash would make the first name empty and could match an unnamed node.
    if (path.empty() || path.front() == '/') return nullptr;
    return FindDescendantPath(*this, path);
}

// fn runs before the child list is read, so children it adds to its own node are visited too.
void Node::Visit(const std::function<void(Node&)>& fn) {
    fn(*this);
    // By index: a visitor may add children.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->Visit(fn);
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active) return false;
    return true;
}

Space Node::EffectiveSpace() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->space != Space::Inherit) return n->space;
    return Space::World;
}

Vec3 Node::LocalToWorld(const Vec3& local) const {
    // Scale, then rotate, then translate: with scale 2, rotation 90 and position (5, 0), the point
    // (1, 0) goes to (2, 0), (0, 2) and finally (5, 2).
    Vec3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    p = Rotate(p, localRotation) + localPosition;
    const Node* parent = FrameParent(*this);
    return parent ? parent->LocalToWorld(p) : p;
}

Vec3 Node::WorldToLocal(const Vec3& world) const {
    const Node* parent = FrameParent(*this);
    // Undoes the outermost frame first, then this node's translation, rotation and scale, the
    // reverse of LocalToWorld.
    const Vec3 inParent = parent ? parent->WorldToLocal(world) : world;
    const Vec3 p = Rotate(inParent - localPosition, -localRotation);
    return {SafeDivide(p.x, localScale.x), SafeDivide(p.y, localScale.y),
            SafeDivide(p.z, localScale.z)};
}

Vec3 Node::WorldPosition() const {
    const Node* parent = FrameParent(*this);
    return parent ? parent->LocalToWorld(localPosition) : localPosition;
}

void Node::SetWorldPosition(const Vec3& world) {
    const Node* parent = FrameParent(*this);
    localPosition = parent ? parent->WorldToLocal(world) : world;
}

float Node::WorldRotation() const {
    float rotation = 0;
    for (const Node* n = this; n; n = FrameParent(*n))
        rotation += n->localRotation;
    return rotation;
}

Vec3 Node::WorldScale() const {
    Vec3 scale{1, 1, 1};
    for (const Node* n = this; n; n = FrameParent(*n))
        scale = {scale.x * n->localScale.x, scale.y * n->localScale.y, scale.z * n->localScale.z};
    return scale;
}

}  // namespace stackmate::platform
