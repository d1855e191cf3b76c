/*
 * Builds the ready-made tweens for nodes and for values reached through functions. Each factory
 * makes a core that knows how to read a start and write a value, then Start sets its duration and
 * life target and registers it with the TweenManager. Later updates drive the core: Setup captures
 * the start once, when the delay has passed, and Apply writes each eased value. Node tweens hold a
 * Ref and look the node up on each access, so a destroyed node is skipped.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/tween/detail/value_tweener.h"
#include "platform/tween/tween_manager.h"

namespace ph {

namespace {

using detail::Tweener;
using detail::ValueTweener;

Tween Start(Engine& engine, std::shared_ptr<detail::TweenCore> core, float duration,
            Ref<Object> lifeTarget) {
  // Zero, negative and NaN durations all become 0, which makes the tween set its end value and
  // complete on the first update after its delay.
  core->duration = duration > 0 ? duration : 0;
  // Without a life target hasTarget stays false, and the tween runs until it completes or is
  // killed.
  if (lifeTarget) {
    core->target = std::move(lifeTarget);
    core->hasTarget = true;
  }
  return engine.System<TweenManager>().Add(std::move(core));
}

glm::vec3 ReadPosition(const Ref<Node>& node, bool local) {
  Node* n = node.Get();
  if (!n) return glm::vec3(0);
  return local ? n->LocalPosition() : n->Position();
}

void WritePosition(const Ref<Node>& node, bool local, const glm::vec3& p) {
  if (Node* n = node.Get()) local ? n->SetLocalPosition(p) : n->SetPosition(p);
}

glm::quat ReadRotation(const Ref<Node>& node, bool local) {
  Node* n = node.Get();
  // glm takes w first, so this is the identity rotation.
  if (!n) return glm::quat(1, 0, 0, 0);
  return local ? n->LocalRotation() : n->Rotation();
}

void WriteRotation(const Ref<Node>& node, bool local, const glm::quat& q) {
  if (Node* n = node.Get()) local ? n->SetLocalRotation(q) : n->SetRotation(q);
}

Tween MoveTween(Node& node, const glm::vec3& to, float duration, bool local) {
  // The closures outlive this call, so they capture a Ref that can report the node gone, not the
  // Node reference itself.
  Ref<Node> ref(node);
  auto core = std::make_shared<ValueTweener<glm::vec3>>(
      [ref, local] { return ReadPosition(ref, local); },
      [ref, local](glm::vec3 p) { WritePosition(ref, local, p); }, to);
  return Start(node.GetEngine(), std::move(core), duration, Ref<Object>(node));
}

// Moves a node to a point along a row of equal hops. The straight path follows the ease, while the
// height follows raw time, so an ease never bends the arcs or shifts the landings in time.
class JumpTweener : public Tweener {
 public:
  // At least one jump: a count of 0 or less would flatten or invert the hop count used in Apply.
  JumpTweener(Ref<Node> node, bool local, const glm::vec3& to, float power, int jumps)
      : _node(std::move(node)), _local(local), _to(to), _power(power), _jumps(std::max(1, jumps)) {}

  bool SetFrom(const detail::FromValue& v) override {
    const glm::vec3* p = std::get_if<glm::vec3>(&v);
    if (!p) return false;
    _from = *p;
    _hasFrom = true;
    WritePosition(_node, _local, _from);
    return true;
  }

 protected:
  void Setup() override {
    if (!_hasFrom) _from = ReadPosition(_node, _local);
  }
  void Apply(float eased, float raw) override {
    glm::vec3 p = detail::LerpValue(_from, _to, eased);
    float hop = raw * static_cast<float>(_jumps);
    hop -= std::floor(hop);  // 0 at every landing, the end included
    // The parabola 4h(1 - h) peaks at 1 halfway through a hop. With two jumps and power 3, raw
    // 0.25 gives hop 0.5 and lifts the node by 3.
    p.y += _power * 4 * hop * (1 - hop);
    WritePosition(_node, _local, p);
  }

 private:
  Ref<Node> _node;
  bool _local;
  glm::vec3 _from{0};
  glm::vec3 _to;
  float _power;
  int _jumps;
  bool _hasFrom = false;
};

// Turns a node between two quaternions. The end is not const, because LookAtTweener works it out
// only when the tween starts.
class RotationTweener : public Tweener {
 public:
  RotationTweener(Ref<Node> node, bool local, const glm::quat& to)
      : _node(std::move(node)), _local(local), _to(to) {}

  bool SetFrom(const detail::FromValue& v) override {
    const glm::vec3* e = std::get_if<glm::vec3>(&v);
    if (!e) return false;
    // Takes Euler angles like the rotation factories do, but keeps a quaternion, so the turn from
    // here is still a slerp.
    _from = EulerToQuat(*e);
    _hasFrom = true;
    WriteRotation(_node, _local, _from);
    return true;
  }

 protected:
  void Setup() override {
    if (!_hasFrom) _from = ReadRotation(_node, _local);
  }
  void Apply(float eased, float) override {
    // glm::slerp takes the shorter way round. The end is written as given, so no rounding from the
    // slerp remains.
    WriteRotation(_node, _local, eased == 1.0f ? _to : glm::slerp(_from, _to, eased));
  }

  Ref<Node> _node;
  bool _local;
  glm::quat _from{1, 0, 0, 0};
  glm::quat _to;
  bool _hasFrom = false;
};

// Turns a node to face a world point. The facing is computed once, in Setup, from where the node
// stands then; if the node moves during the tween, the end rotation does not follow.
class LookAtTweener : public RotationTweener {
 public:
  LookAtTweener(Ref<Node> node, const glm::vec3& point, AxisConstraint axis, const glm::vec3& up)
      : RotationTweener(std::move(node), false, glm::quat(1, 0, 0, 0)),
        _point(point),
        _axis(axis),
        _up(up) {}

 protected:
  void Setup() override {
    // Must run first: it fills _from, which both the fallback and the axis constraint below read.
    RotationTweener::Setup();
    Node* n = _node.Get();
    const glm::vec3 dir = n ? _point - n->Position() : glm::vec3(0);
    if (glm::length(dir) < 1e-6f) {
      _to = _from;  // standing on the point: nothing to face
      return;
    }
    _to = LookRotation(dir, _up);
    if (_axis == AxisConstraint::None) return;
    // Starts from the old angles and replaces just the chosen one. With axis Y, a start of (10,
    // 20, 0) and a facing of (-5, 90, 0) give (10, 90, 0).
    glm::vec3 keep = QuatToEuler(_from);
    const glm::vec3 turn = QuatToEuler(_to);
    const int i = _axis == AxisConstraint::X ? 0 : (_axis == AxisConstraint::Y ? 1 : 2);
    keep[i] = turn[i];
    _to = EulerToQuat(keep);
  }

 private:
  glm::vec3 _point;
  AxisConstraint _axis;
  glm::vec3 _up;
};

// Moves a node along straight segments at a pace set by distance, not by point count. Setup
// measures the path, and Apply turns eased progress into a distance and looks up the segment that
// holds it. It does not override SetFrom, so a From value is refused.
class PathTweener : public Tweener {
 public:
  PathTweener(Ref<Node> node, std::vector<glm::vec3> points, const PathOptions& options)
      : _node(std::move(node)), _given(std::move(points)), _options(options) {}

 protected:
  void Setup() override {
    _points.clear();
    // The path begins where the node stands at the start, so _points is never empty after Setup
    // and Apply can use front and back.
    _points.push_back(ReadPosition(_node, false));
    _points.insert(_points.end(), _given.begin(), _given.end());
    // Running length at each point, index for index with _points: (0,0,0), (3,0,0), (3,0,4) give
    // 0, 3, 7.
    _cumulative.assign(1, 0.0f);
    for (size_t i = 1; i < _points.size(); ++i)
      _cumulative.push_back(_cumulative.back() + glm::length(_points[i] - _points[i - 1]));
  }

  void Apply(float eased, float) override {
    Node* n = _node.Get();
    if (!n) return;
    const float total = _cumulative.back();
    // Holds an overshooting ease such as OutBack at the ends of the path, since there is no path
    // beyond them.
    const float at = std::clamp(eased, 0.0f, 1.0f);
    const glm::vec3 p = at >= 1.0f ? _points.back() : PointAt(at * total);
    n->SetPosition(p);
    // A path of no length has no direction, so the node keeps its rotation.
    if (!_options.orientAlongPath || total <= 0) return;
    // lookAhead is a share of the whole path, not a distance: on a path of length 10, at 0.5 with
    // lookAhead 0.1 the node faces the point 6 along.
    const float ahead = std::min(at + std::max(_options.lookAhead, 0.0f), 1.0f);
    glm::vec3 dir = PointAt(ahead * total) - p;
    // At the end of the path, or with no lookAhead, both points coincide and the segment itself
    // has to give the direction.
    if (glm::length(dir) < 1e-5f) dir = SegmentDirectionAt(at * total);
    // Comes after the fallback so that both directions are flattened. A purely vertical segment
    // then leaves nothing to face, and the length test below keeps the old rotation.
    if (_options.mode == PathMode::TopDown2D) dir.y = 0;
    if (glm::length(dir) > 1e-6f) n->SetRotation(LookRotation(dir, _options.up));
  }

 private:
  // The segment holding distance d: the first whose end lies at or beyond d.
  size_t SegmentAt(float d) const {
    // The search skips the leading 0, so with two or more points the index is at least 1 and i - 1
    // stays valid. With lengths 0, 3, 7, distance 3 gives segment 1 and distance 5 gives segment
    // 2.
    auto it = std::lower_bound(_cumulative.begin() + 1, _cumulative.end(), d);
    // Rounding may put d just past the total; the last segment then takes it.
    if (it == _cumulative.end()) --it;
    return static_cast<size_t>(it - _cumulative.begin());
  }

  glm::vec3 PointAt(float d) const {
    if (_points.size() < 2) return _points.front();
    const size_t i = SegmentAt(d);
    const float len = _cumulative[i] - _cumulative[i - 1];
    // Repeated points make a segment of no length, which would divide by zero below.
    if (len <= 0) return _points[i];
    // With lengths 0, 3, 7 and d = 5, f is (5 - 3) / 4 = 0.5, halfway along the second segment.
    const float f = std::clamp((d - _cumulative[i - 1]) / len, 0.0f, 1.0f);
    return _points[i - 1] + (_points[i] - _points[i - 1]) * f;
  }

  // Direction of travel at d; at the end (or on repeated points) the last real segment's.
  glm::vec3 SegmentDirectionAt(float d) const {
    // Walks back over segments too short to have a direction. Stopping at 1 keeps the unsigned
    // index from wrapping and i - 1 in range.
    for (size_t i = std::min(SegmentAt(d), _points.size() - 1); i >= 1; --i) {
      const glm::vec3 s = _points[i] - _points[i - 1];
      if (glm::length(s) > 1e-6f) return s;
    }
    return glm::vec3(0);
  }

  Ref<Node> _node;
  // The caller's points, kept apart from _points, which Setup rebuilds with the node's position in
  // front.
  std::vector<glm::vec3> _given;
  PathOptions _options;
  std::vector<glm::vec3> _points;
  std::vector<float> _cumulative;
};

template <class T>
Tween ValueTween(std::function<T()> get, std::function<void(T)> set, const T& target,
                 float duration, Ref<Object> lifeTarget) {
  auto core = std::make_shared<ValueTweener<T>>(std::move(get), std::move(set), target);
  // There is no node to ask for its engine here, so the tween goes to the current one.
  return Start(Engine::Current(), std::move(core), duration, std::move(lifeTarget));
}

}  // namespace

Tween MoveTo(Node& node, const glm::vec3& position, float duration) {
  return MoveTween(node, position, duration, false);
}

Tween LocalMoveTo(Node& node, const glm::vec3& localPosition, float duration) {
  return MoveTween(node, localPosition, duration, true);
}

Tween JumpTo(Node& node, const glm::vec3& position, float power, int jumps, float duration) {
  auto core = std::make_shared<JumpTweener>(Ref<Node>(node), false, position, power, jumps);
  return Start(node.GetEngine(), std::move(core), duration, Ref<Object>(node));
}

Tween LocalJumpTo(Node& node, const glm::vec3& localPosition, float power, int jumps,
                  float duration) {
  auto core = std::make_shared<JumpTweener>(Ref<Node>(node), true, localPosition, power, jumps);
  return Start(node.GetEngine(), std::move(core), duration, Ref<Object>(node));
}

// Shared by the world and local rotation factories. Both kinds of core accept a vec3 From value in
// Euler angles, so callers need not know which mode was chosen.
static Tween RotateTween(Node& node, const glm::vec3& euler, float duration, RotateMode mode,
                         bool local) {
  Ref<Node> ref(node);
  std::shared_ptr<detail::TweenCore> core;
  // Shortest goes through quaternions, which can't tell 720 degrees from 0. The other branch
  // interpolates each Euler angle as a number, so going from 0 to 720 about Y passes 360 halfway
  // and makes two full turns.
  if (mode == RotateMode::Shortest) {
    core = std::make_shared<RotationTweener>(ref, local, EulerToQuat(euler));
  } else {
    core = std::make_shared<ValueTweener<glm::vec3>>(
        [ref, local] {
          Node* n = ref.Get();
          return n ? (local ? n->LocalEulerAngles() : n->EulerAngles()) : glm::vec3(0);
        },
        [ref, local](glm::vec3 e) { WriteRotation(ref, local, EulerToQuat(e)); }, euler);
  }
  return Start(node.GetEngine(), std::move(core), duration, Ref<Object>(node));
}

Tween RotateTo(Node& node, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  return RotateTween(node, eulerDegrees, duration, mode, false);
}

Tween LocalRotateTo(Node& node, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  return RotateTween(node, eulerDegrees, duration, mode, true);
}

Tween ScaleTo(Node& node, const glm::vec3& scale, float duration) {
  Ref<Node> ref(node);
  auto core = std::make_shared<ValueTweener<glm::vec3>>(
      [ref] { return ref ? ref->LocalScale() : glm::vec3(1); },
      [ref](glm::vec3 s) {
        if (Node* n = ref.Get()) n->SetLocalScale(s);
      },
      scale);
  return Start(node.GetEngine(), std::move(core), duration, Ref<Object>(node));
}

Tween ScaleTo(Node& node, float uniformScale, float duration) {
  return ScaleTo(node, glm::vec3(uniformScale), duration);
}

Tween LookAt(Node& node, const glm::vec3& worldPoint, float duration, AxisConstraint axis,
             const glm::vec3& up) {
  auto core = std::make_shared<LookAtTweener>(Ref<Node>(node), worldPoint, axis, up);
  return Start(node.GetEngine(), std::move(core), duration, Ref<Object>(node));
}

// The points should not repeat the node's own position, which Setup puts in front. An empty list
// leaves just that position, so the node stays where it was at the start.
Tween PathTo(Node& node, std::vector<glm::vec3> worldPoints, float duration,
             const PathOptions& options) {
  auto core = std::make_shared<PathTweener>(Ref<Node>(node), std::move(worldPoints), options);
  return Start(node.GetEngine(), std::move(core), duration, Ref<Object>(node));
}

// get is called once, when the tween starts, and set on each later write. Whatever the two
// functions refer to must last as long as the tween; lifeTarget ties the tween to an object for
// that purpose.
Tween TweenTo(std::function<float()> get, std::function<void(float)> set, float target,
              float duration, Ref<Object> lifeTarget) {
  return ValueTween<float>(std::move(get), std::move(set), target, duration, std::move(lifeTarget));
}

Tween TweenTo(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
              const glm::vec2& target, float duration, Ref<Object> lifeTarget) {
  return ValueTween<glm::vec2>(std::move(get), std::move(set), target, duration,
                               std::move(lifeTarget));
}

Tween TweenTo(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
              const glm::vec3& target, float duration, Ref<Object> lifeTarget) {
  return ValueTween<glm::vec3>(std::move(get), std::move(set), target, duration,
                               std::move(lifeTarget));
}

Tween TweenTo(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
              const glm::vec4& target, float duration, Ref<Object> lifeTarget) {
  return ValueTween<glm::vec4>(std::move(get), std::move(set), target, duration,
                               std::move(lifeTarget));
}

Tween ColorTo(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
              const glm::vec4& target, float duration, Ref<Object> lifeTarget) {
  return TweenTo(std::move(get), std::move(set), target, duration, std::move(lifeTarget));
}

// Fades only the alpha of a colour. Each write reads the current colour again, so changes made to
// its red, green and blue during the fade are kept.
Tween FadeTo(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float alpha,
             float duration, Ref<Object> lifeTarget) {
  // Copies get instead of moving it, because setAlpha below needs it too.
  auto getAlpha = [get] { return get ? get().a : 0.0f; };
  auto setAlpha = [get, set](float a) {
    if (!get || !set) return;
    glm::vec4 c = get();
    c.a = a;
    set(c);
  };
  return ValueTween<float>(std::move(getAlpha), std::move(setAlpha), alpha, duration,
                           std::move(lifeTarget));
}

Tween AnchorPosTo(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                  const glm::vec2& target, float duration, Ref<Object> lifeTarget) {
  return TweenTo(std::move(get), std::move(set), target, duration, std::move(lifeTarget));
}

Tween ValueTo(float from, float to, float duration, std::function<void(float)> onValue,
              Ref<Object> lifeTarget) {
  auto core = std::make_shared<ValueTweener<float>>(nullptr, std::move(onValue), to);
  // Set directly and not through SetFrom, which would call onValue at once; this way the first
  // call comes with the first update past the delay. hasFrom also keeps Setup from looking for a
  // getter, which is null here.
  core->from = from;
  core->hasFrom = true;
  return Start(Engine::Current(), std::move(core), duration, std::move(lifeTarget));
}

}  // namespace ph
