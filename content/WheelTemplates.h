#pragma once

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// The wheel's local scale: its letter circle (radius 80 local units) is 190 design pixels wide.
constexpr float kWheelLetterRadiusPx = 190;
constexpr float kWheelPlatePx = 560;
// A letter's drawn disc, in design pixels of radius, and the same in the wheel's local units.
constexpr float kWheelLetterDiscPx = 53;
constexpr float kWheelLetterDiscLocal = kWheelLetterDiscPx * 80 / kWheelLetterRadiusPx;

// Registers the "Letter" template (a disc with its letter, carrying core::WheelLetter) and the
// swipe line's sorting layer. Repeated calls do nothing new.
void RegisterWheelTemplates();
// Puts "MyLineRenderer" right above "Default", keeping the other layers in order.
void RegisterWheelSortingLayer();

// The builders place their object in design pixels from the parent's top-left corner (the scene
// canvas): wheel centre (360, 972), preview (360, 648) just above the top letter, shuffle button bottom-left. Move them with
// the RectTransform's anchored position.

// The wheel plate; answers the "ZX_Pan" object with its child "CenterPoint", under which the wheel's
// letters go (drawn above the swipe line). The wrapper adds core::PanObject and sets its centerPoint.
engine::GameObject* BuildWheel(engine::Transform* parent);
// The preview plate with its content group, BackImage, text and the five verdict pictures; adds
// core::TextPreview with its references filled.
engine::GameObject* BuildTextPreview(engine::Transform* parent);
// An object with the swipe line (and a soft halo under it) on the line layer; the wrapper adds
// core::DrawLine, which picks up the line renderer on the same object. The halo is the child "Glow"
// (set DrawLine::glowRenderer to its LineRenderer).
engine::GameObject* BuildLineDrawer(engine::Transform* parent);
// The round shuffle button; the wrapper adds PanObject::Shuffle to its onClick.
engine::Button* BuildShuffleButton(engine::Transform* parent);

}  // namespace content
