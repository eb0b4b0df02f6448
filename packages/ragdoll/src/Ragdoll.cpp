/*
 * Builds one physics object per bone, joins them, and steers them towards the animator's pose by
 * setting velocities in each physics step. Start builds the limbs; after that `state` is the wish
 * and applied_ is what the bodies are set up for, and FixedUpdate calls Apply when the two differ.
 * Alive limbs are driven without gravity, while Dead ones are left to gravity, drag and their
 * joints. The limbs share a collision group with the character, and their contacts are passed on
 * to the character's components.
 */
#include "ragdoll/Ragdoll.h"

#include <cmath>
#include <numeric>

#include "PoseMath.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Rendering.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace ragdoll {

using engine::Quat;
using engine::Vec3;
using namespace detail;

namespace {
constexpr float kMaxPinTurn = 40.0f;  // radians per second a limb may be turned at

Vec3 Dir(const BoneDef& b) { return engine::Normalize(b.end - b.start); }

RagdollDef Scaled(RagdollDef d, float height, float mass) {
  float s = height / d.height;
  for (BoneDef& b : d.bones) {
    b.start = b.start * s;
    b.end = b.end * s;
    b.pivot = b.pivot * s;
    b.radius *= s;
  }
  d.height = height;
  d.mass = mass;
  return d;
}

// The joint's frame in character space: x along the child limb; z the hinge axis (left to
// right) for hinges, any axis across the limb for cone-twists.
Quat JointFrame(const BoneDef& b) {
  Vec3 x = Dir(b);
  // For a limb nearly along x, the projection below would leave almost nothing to normalise, so z
  // serves as the reference instead. A limb hanging along -y gets z = {1, 0, 0} and y = {0, 0,
  // -1}.
  Vec3 ref = std::fabs(x.x) > 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  Vec3 z = engine::Normalize(ref - x * engine::Dot(ref, x));
  Vec3 y = engine::Cross(z, x);
  return FromBasis(x, y, z);
}
}  // namespace

void Ragdoll::Describe(engine::ComponentFields<Ragdoll>& fields) {
  fields.Field("state", &Ragdoll::state)
      .Field("height", &Ragdoll::height)
      .Field("mass", &Ragdoll::mass)
      .Field("pinWeight", &Ragdoll::pinWeight)
      .Field("recoveryTime", &Ragdoll::recoveryTime)
      .Field("maxPinSpeed", &Ragdoll::maxPinSpeed)
      .Field("deadDrag", &Ragdoll::deadDrag)
      .Field("deadAngularDrag", &Ragdoll::deadAngularDrag)
      .Field("forwardContacts", &Ragdoll::forwardContacts)
      .Field("showLimbs", &Ragdoll::showLimbs)
      .Field("material", &Ragdoll::material)
      .Custom("headMaterial",
              [](engine::Component& c, const engine::Json& v, engine::LoadContext& ctx, const std::string& field) {
                // headMaterial is set only when the scene names this field; otherwise Build gives
                // the head the common material.
                engine::Material m;
                engine::FieldTraits<engine::Material>::Read(m, v, ctx, field);
                static_cast<Ragdoll&>(c).headMaterial = std::move(m);
              })
      .Field("animator", &Ragdoll::animator);
}

// Before Build only the wish is stored; Build applies it at its end.
void Ragdoll::SetState(State s) {
  state = s;
  if (Built()) Apply(s);
}

engine::Animator* Ragdoll::PoseSource() const {
  if (engine::Animator* a = animator.Get()) return a;
  return Object().GetComponent<engine::Animator>();
}

void Ragdoll::Build() {
  if (Built()) return;
  def_ = Scaled(DefaultHumanoid(), height, mass);
  engine::Engine& e = GetEngine();
  engine::PhysicsWorld& world = e.GetService<engine::PhysicsWorld>();
  group_ = world.NewCollisionGroup();
  world.SetCollisionGroup(Object(), group_);

  // The rest transforms must be filled in before PoseTargets below, which places each limb
  // relative to them.
  limbs_.resize(def_.bones.size());
  for (std::size_t i = 0; i < def_.bones.size(); ++i) {
    const BoneDef& b = def_.bones[i];
    limbs_[i].restPosition = (b.start + b.end) * 0.5f;
    // A capsule's long axis is its local y, so this turns +y onto the limb's direction.
    limbs_[i].restRotation = FromTo({0, 1, 0}, Dir(b));
  }
  // Creating the limbs in the current pose, not at rest, leaves the first steps little to correct.
  std::vector<Target> targets = PoseTargets();
  // Dividing by the sum lets the shares add up to anything: 0.1 out of 0.8 in a 70 kg ragdoll
  // weighs 8.75 kg.
  float shares = 0;
  for (const BoneDef& b : def_.bones) shares += b.massShare;

  for (std::size_t i = 0; i < def_.bones.size(); ++i) {
    const BoneDef& b = def_.bones[i];
    engine::GameObject* o = e.CreateObject(Object().Name() + "_" + b.name);
    o->SetTag(Object().Tag());
    o->SetSurvivesSceneChange(Object().SurvivesSceneChange());
    engine::Transform& t = o->GetTransform();
    t.localPosition = targets[i].position;
    t.localRotation = targets[i].rotation;
    float length = engine::Length(b.end - b.start);
    // The unit sphere is 1 across and the unit capsule 1 across and 2 tall, hence length / 2. A
    // radius of 0.05 and a length of 0.4 give {0.1, 0.2, 0.1}.
    t.localScale =
        b.sphere ? Vec3{2 * b.radius, 2 * b.radius, 2 * b.radius} : Vec3{2 * b.radius, length / 2, 2 * b.radius};
    engine::Collider& col = b.sphere ? static_cast<engine::Collider&>(o->AddComponent<engine::SphereCollider>())
                                     : static_cast<engine::Collider&>(o->AddComponent<engine::CapsuleCollider>());
    col.friction = 0.8f;
    auto& rb = o->AddComponent<engine::RigidBody>();
    rb.mass = mass * b.massShare / shares;
    if (showLimbs) {
      auto& mesh = o->AddComponent<engine::MeshRenderer>();
      mesh.primitive = b.sphere ? engine::Primitive::Sphere : engine::Primitive::Capsule;
      mesh.material = b.name == "Head" && headMaterial ? *headMaterial : material;
    }
    auto& limb = o->AddComponent<RagdollLimb>();
    limb.ragdoll = this;
    limb.bone = static_cast<int>(i);
    world.SetCollisionGroup(*o, group_);
    limbs_[i].object = o;
    // A plain pointer that lives only as long as the object, so check `object` before using it.
    limbs_[i].body = &rb;
  }
  // The limbs must be in the physics world before joints can connect them.
  for (LimbState& l : limbs_) world.SyncNow(*l.object.Get());

  for (std::size_t i = 0; i < def_.bones.size(); ++i) {
    const BoneDef& b = def_.bones[i];
    if (b.parent < 0) continue;
    const LimbState& parent = limbs_[static_cast<std::size_t>(b.parent)];
    const LimbState& child = limbs_[i];
    // Both ends of the joint are worked out from the rest pose, so its zero angle is the rest pose
    // however the limbs stand now. With an unrotated parent centred at y 1.2 and a pivot at y 1.4,
    // pivotA is {0, 0.2, 0}.
    Quat frame = JointFrame(b);
    engine::JointDef j;
    j.type = b.joint;
    j.bodyA = parent.object.Get();
    j.bodyB = child.object.Get();
    j.pivotA = engine::Rotate(engine::Conjugate(parent.restRotation), b.pivot - parent.restPosition);
    j.frameA = engine::Conjugate(parent.restRotation) * frame;
    j.pivotB = engine::Rotate(engine::Conjugate(child.restRotation), b.pivot - child.restPosition);
    j.frameB = engine::Conjugate(child.restRotation) * frame;
    j.swing1 = j.swing2 = b.swing;
    j.twist = b.twist;
    j.lowerAngle = b.lower;
    j.upperAngle = b.upper;
    world.AddJoint(j);
  }
  applied_ = state == State::Dead ? State::Alive : State::Dead;  // so Apply sets every limb up
  Apply(state);
  // Applying Alive may have started a recovery, but the limbs were just created on the pose and
  // have nothing to recover from.
  recovering_ = false;
}

std::vector<Ragdoll::Target> Ragdoll::PoseTargets() const {
  PoseScratch scratch;
  ComputeTargets(scratch);
  // A member is not moved out implicitly on return, so without std::move the vector would be
  // copied.
  return std::move(scratch.targets);
}

// Walks the bones from the root outwards, composing rotations and joint positions in character
// space, then carries each limb's centre into the world. Parents must come before children in
// def_.bones, because a child reads its parent's finished result. The returned reference points
// into `scratch` and changes with the next call on it.
const std::vector<Ragdoll::Target>& Ragdoll::ComputeTargets(PoseScratch& scratch) const {
  const engine::Transform& t = Object().GetTransform();
  Vec3 rootPosition = t.Position();
  Quat rootRotation = t.Rotation();
  // A moving character's body is where the coming step takes it; aim the limbs there too.
  if (auto* rb = Object().GetComponent<engine::RigidBody>(); rb && rb->HasBody())
    rootPosition += rb->Velocity() * static_cast<float>(engine::Time::kFixedDelta);
  engine::Animator* anim = PoseSource();

  std::size_t n = def_.bones.size();
  std::vector<Quat>& rotation = scratch.rotation;
  std::vector<Vec3>& pivot = scratch.pivot;
  std::vector<Target>& out = scratch.targets;
  rotation.resize(n);
  pivot.resize(n);
  out.resize(n);
  // Which of the animator's bones each limb follows, looked up by name only when the animator
  // or its controller changed.
  if (anim && (anim != scratch.mapped || anim->BonesVersion() != scratch.mappedVersion)) {
    scratch.animBones.resize(n);
    for (std::size_t i = 0; i < n; ++i) scratch.animBones[i] = anim->BoneIndex(def_.bones[i].name);
    scratch.mapped = anim;
    scratch.mappedVersion = anim->BonesVersion();
  }
  for (std::size_t i = 0; i < n; ++i) {
    const BoneDef& b = def_.bones[i];
    engine::BonePose pose;
    if (anim) {
      // A negative index means the animator has no such bone; the default pose is then kept.
      int k = scratch.animBones[i];
      if (k >= 0) pose = anim->Pose(k);
    }
    if (b.parent < 0) {
      rotation[i] = pose.rotation;
      pivot[i] = b.pivot + pose.offset;
    } else {
      auto p = static_cast<std::size_t>(b.parent);
      rotation[i] = rotation[p] * pose.rotation;
      // Turning the rest offset by the parent's rotation keeps the joint at its rest distance. A
      // child pivot 0.4 below its parent's ends up 0.4 in front when the parent swings forwards by
      // 90 degrees.
      pivot[i] = pivot[p] + engine::Rotate(rotation[p], b.pivot - def_.bones[p].pivot + pose.offset);
    }
    Vec3 centre = pivot[i] + engine::Rotate(rotation[i], limbs_.empty() ? Vec3{} : limbs_[i].restPosition - b.pivot);
    // The rest rotation goes on first, to lay the capsule along its limb; the pose then turns it
    // from there.
    Quat axes = rotation[i] * (limbs_.empty() ? Quat{} : limbs_[i].restRotation);
    out[i] = {rootPosition + engine::Rotate(rootRotation, centre), engine::Normalize(rootRotation * axes)};
  }
  return out;
}

// The mean distance between limbs and targets, or 0 before Build. Targets look one step ahead, so
// a moving character can show some error even when its limbs keep up.
float Ragdoll::PoseError() const {
  if (!Built()) return 0;
  std::vector<Target> targets = PoseTargets();
  float sum = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i)
    if (limbs_[i].object) sum += engine::Length(limbs_[i].body->Position() - targets[i].position);
  return sum / static_cast<float>(limbs_.size());
}

// Returns null before Build, for an unknown name and for a limb whose object is gone.
engine::GameObject* Ragdoll::Limb(std::string_view bone) const {
  for (std::size_t i = 0; i < limbs_.size(); ++i)
    if (def_.bones[i].name == bone) return limbs_[i].object.Get();
  return nullptr;
}

engine::RigidBody* Ragdoll::LimbBody(std::string_view bone) const {
  for (std::size_t i = 0; i < limbs_.size(); ++i)
    if (def_.bones[i].name == bone && limbs_[i].object) return limbs_[i].body;
  return nullptr;
}

void Ragdoll::Apply(State s) {
  // Leaving early keeps a repeated Alive from restarting a recovery that is under way.
  if (s == applied_) {
    state = s;
    return;
  }
  if (s == State::Dead) {
    recovering_ = false;
    for (LimbState& l : limbs_) {
      if (!l.object) continue;
      l.body->SetUseGravity(true);
      l.body->SetDrag(deadDrag, deadAngularDrag);
    }
  } else {
    // Recovery blends from where the limbs lie now; the entries share their index with limbs_.
    recoverFrom_.assign(limbs_.size(), {});
    for (std::size_t i = 0; i < limbs_.size(); ++i)
      if (limbs_[i].object) recoverFrom_[i] = {limbs_[i].body->Position(), limbs_[i].body->Rotation()};
    // A recoveryTime of 0 goes straight to the pose and also keeps Drive from dividing by zero.
    recovering_ = recoveryTime > 0;
    recoverElapsed_ = 0;
    for (LimbState& l : limbs_) {
      if (!l.object) continue;
      // Drive sets the velocities itself, and gravity or drag would pull the limbs off target
      // within the step.
      l.body->SetUseGravity(false);
      l.body->SetDrag(0, 0);
    }
  }
  applied_ = s;
  state = s;
}

void Ragdoll::Drive(float dt) {
  const std::vector<Target>& targets = ComputeTargets(scratch_);
  // Eases in and out: a quarter of the way through the recovery time the blend is about 0.16.
  float blend = recovering_ ? Smoothstep(recoverElapsed_ / recoveryTime) : 1.0f;
  float pin = std::clamp(pinWeight, 0.0f, 1.0f);
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    LimbState& l = limbs_[i];
    if (!l.object) continue;
    Target goal = targets[i];
    if (recovering_) {
      goal.position = engine::Lerp(recoverFrom_[i].position, goal.position, blend);
      goal.rotation = engine::Slerp(recoverFrom_[i].rotation, goal.rotation, blend);
    }
    // The speed that closes the gap in exactly one step. A gap of 0.5 at a dt of 0.02 asks for 25,
    // which a maxPinSpeed of 10 cuts to 10 in the same direction.
    Vec3 v = (goal.position - l.body->Position()) / dt;
    if (float speed = engine::Length(v); speed > maxPinSpeed) v = v * (maxPinSpeed / speed);
    Vec3 w = AngularVelocity(l.body->Rotation(), goal.rotation, dt);
    if (float turn = engine::Length(w); turn > kMaxPinTurn) w = w * (kMaxPinTurn / turn);
    // A partial pin keeps some of the limb's own motion, so hits show: at 0.3, a current speed of
    // 1 and a wanted 5 give 2.2.
    if (pin < 1) {
      v = engine::Lerp(l.body->Velocity(), v, pin);
      w = engine::Lerp(l.body->AngularVelocity(), w, pin);
    }
    l.body->SetVelocity(v);
    l.body->SetAngularVelocity(w);
  }
  if (recovering_) {
    // Advanced after use, so the first step of a recovery has blend 0 and starts exactly where the
    // limbs lay.
    recoverElapsed_ += dt;
    if (recoverElapsed_ >= recoveryTime) recovering_ = false;
  }
}

void Ragdoll::SnapToPose() {
  std::vector<Target> targets = PoseTargets();
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    LimbState& l = limbs_[i];
    if (!l.object) continue;
    l.body->Teleport(targets[i].position, targets[i].rotation);
    // Clears old motion, which would otherwise carry the limb off the pose again.
    l.body->SetVelocity({});
    l.body->SetAngularVelocity({});
  }
}

void Ragdoll::Start() { Build(); }

void Ragdoll::FixedUpdate() {
  if (!Built()) return;
  // `state` can also be written directly, without SetState, and is picked up here.
  if (state != applied_) Apply(state);
  if (applied_ == State::Alive) Drive(static_cast<float>(engine::Time::kFixedDelta));
}

// The character may have moved while its limbs were switched off, so they are put back on the
// pose. On the first enabling, before Start, there are no limbs yet.
void Ragdoll::OnEnable() {
  if (!Built()) return;
  for (LimbState& l : limbs_)
    if (engine::GameObject* o = l.object.Get()) o->SetActive(true);
  SnapToPose();
}

void Ragdoll::OnDisable() {
  for (LimbState& l : limbs_)
    if (engine::GameObject* o = l.object.Get()) o->SetActive(false);
}

// The limbs are objects of their own, so they are destroyed here with the ragdoll.
void Ragdoll::OnDestroy() {
  for (LimbState& l : limbs_)
    if (engine::GameObject* o = l.object.Get()) GetEngine().Destroy(o);
}

namespace {
// Calls back through a copied list, because a callback may add components and so invalidate
// iteration over the original. Each target is checked just before its call, since an earlier
// callback may have destroyed or disabled it.
template <class Fn>
void Forward(const RagdollLimb& limb, Fn call) {
  Ragdoll* r = limb.ragdoll.Get();
  if (!r || !r->forwardContacts) return;
  std::vector<engine::Component*> targets;
  for (auto& c : r->Object().Components()) targets.push_back(c.get());
  for (engine::Component* c : targets)
    if (!c->Destroyed() && c->IsActiveAndEnabled()) call(*c);
}
}  // namespace

void RagdollLimb::OnContactBegin(const engine::Contact& c) {
  Forward(*this, [&](engine::Component& t) { t.OnContactBegin(c); });
}
void RagdollLimb::OnContactStay(const engine::Contact& c) {
  Forward(*this, [&](engine::Component& t) { t.OnContactStay(c); });
}
void RagdollLimb::OnContactEnd(const engine::Contact& c) {
  Forward(*this, [&](engine::Component& t) { t.OnContactEnd(c); });
}

}  // namespace ragdoll
