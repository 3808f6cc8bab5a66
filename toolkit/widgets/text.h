// Text, icons and images: DefaultTextStyle (the inherited style text merges into), Text and
// RichText (a RenderParagraph; the media query's text scaler applies), Icon (one glyph of an
// icon font by code point) and RawImage (a decoded image).
#pragma once

#include <optional>
#include <string>

#include "toolkit/painting/color.h"
#include "toolkit/painting/image.h"
#include "toolkit/painting/text_span.h"
#include "toolkit/painting/text_style.h"
#include "toolkit/rendering/paragraph.h"
#include "toolkit/rendering/proxy_box.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class DefaultTextStyle final : public InheritedWidget {
 public:
  struct Props {
    KeyRef key;
    TextStyle style;
    std::optional<TextAlign> textAlign;
    bool softWrap = true;
    TextOverflow overflow = TextOverflow::clip;
    std::optional<int> maxLines;
    WidgetRef child;
  };
  explicit DefaultTextStyle(Props p) : InheritedWidget(p.key, p.child), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  bool updateShouldNotify(const InheritedWidget& old) const override;
  // The nearest scope's values (an empty style without one).
  static const DefaultTextStyle* of(BuildContext& context);

 private:
  Props props_;
};

class RichText final : public LeafRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    InlineSpanRef text;
    TextAlign textAlign = TextAlign::start;
    std::optional<TextDirection> textDirection;
    bool softWrap = true;
    TextOverflow overflow = TextOverflow::clip;
    TextScaler textScaler = TextScaler::noScaling();
    std::optional<int> maxLines;
    std::optional<Locale> locale;
    std::optional<StrutStyle> strutStyle;
    TextWidthBasis textWidthBasis = TextWidthBasis::parent;
    std::optional<std::string> semanticsLabel;
  };
  explicit RichText(Props p) : LeafRenderObjectWidget(p.key), props_(std::move(p)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  RenderParagraph::Props renderProps(BuildContext& context) const;
  Props props_;
};

// Plain (or span) text in the ambient DefaultTextStyle, scaled by the MediaQuery's text scaler.
class Text final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    std::string data;
    InlineSpanRef span;  // instead of data
    std::optional<TextStyle> style;
    std::optional<TextAlign> textAlign;
    std::optional<bool> softWrap;
    std::optional<TextOverflow> overflow;
    std::optional<TextScaler> textScaler;
    std::optional<int> maxLines;
    std::optional<std::string> semanticsLabel;
  };
  explicit Text(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  static WidgetRef of(std::string data) { return make<Text>({.data = std::move(data)}); }
  const Props& props() const { return props_; }
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

// A glyph of an icon font ("Ionicons", "Feather") by code point.
struct IconData {
  int codePoint = 0;
  std::string fontFamily;
  bool matchTextDirection = false;  // mirrored in right-to-left text
  bool operator==(const IconData&) const = default;
};

class Icon final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    IconData icon;
    double size = 24;
    std::optional<Color> color;
    std::optional<std::string> semanticLabel;  // without it the icon is left out of semantics
  };
  explicit Icon(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

class RawImage final : public LeafRenderObjectWidget {
 public:
  using Props = RenderImage::Props;
  explicit RawImage(Props p) : LeafRenderObjectWidget(nullptr), props_(std::move(p)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  Props props_;
};

}  // namespace ui
