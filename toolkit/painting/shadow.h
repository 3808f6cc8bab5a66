// Shadows as values: Shadow (text shadows) and BoxShadow (decorations, with spread).
#pragma once

#include <string>
#include <vector>

#include "toolkit/painting/color.h"
#include "toolkit/painting/geometry.h"

namespace ui {

struct Shadow {
  Color color = Color(0xFF000000);
  Offset offset;
  double blurRadius = 0;

  // The Gaussian sigma the toolkits use for a blur radius: radius * 0.57735 + 0.5.
  static double convertRadiusToSigma(double radius) { return radius > 0 ? radius * 0.57735 + 0.5 : 0; }
  double blurSigma() const { return convertRadiusToSigma(blurRadius); }
  Shadow scale(double factor) const { return {color, offset * factor, blurRadius * factor}; }
  static Shadow lerp(const Shadow& a, const Shadow& b, double t);
  bool operator==(const Shadow&) const = default;
  std::string toString() const;
};

enum class BlurStyle { normal, solid, outer, inner };

struct BoxShadow {
  Color color = Color(0xFF000000);
  Offset offset;
  double blurRadius = 0;
  double spreadRadius = 0;
  BlurStyle blurStyle = BlurStyle::normal;

  double blurSigma() const { return Shadow::convertRadiusToSigma(blurRadius); }
  BoxShadow scale(double factor) const {
    return {color, offset * factor, blurRadius * factor, spreadRadius * factor, blurStyle};
  }
  static BoxShadow lerp(const BoxShadow& a, const BoxShadow& b, double t);
  // Pairs lists by index; a missing partner fades in or out.
  static std::vector<BoxShadow> lerpList(const std::vector<BoxShadow>& a, const std::vector<BoxShadow>& b, double t);
  bool operator==(const BoxShadow&) const = default;
  std::string toString() const;
};

}  // namespace ui
