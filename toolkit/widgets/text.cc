#include "toolkit/widgets/text.h"

#include "toolkit/foundation/utf.h"
#include "toolkit/widgets/basic.h"

namespace ui {

bool DefaultTextStyle::updateShouldNotify(const InheritedWidget& old) const {
  const Props& o = static_cast<const DefaultTextStyle&>(old).props_;
  return !(o.style == props_.style) || o.textAlign != props_.textAlign || o.softWrap != props_.softWrap ||
         o.overflow != props_.overflow || o.maxLines != props_.maxLines;
}

const DefaultTextStyle* DefaultTextStyle::of(BuildContext& context) { return context.dependOnInherited<DefaultTextStyle>(); }

RenderParagraph::Props RichText::renderProps(BuildContext& context) const {
  RenderParagraph::Props p;
  p.text = props_.text;
  p.textAlign = props_.textAlign;
  p.textDirection = props_.textDirection ? *props_.textDirection : Directionality::of(context);
  p.softWrap = props_.softWrap;
  p.overflow = props_.overflow;
  p.textScaler = props_.textScaler;
  p.maxLines = props_.maxLines;
  p.locale = props_.locale;
  p.strutStyle = props_.strutStyle;
  p.textWidthBasis = props_.textWidthBasis;
  p.semanticsLabel = props_.semanticsLabel;
  return p;
}

std::unique_ptr<RenderObject> RichText::createRenderObject(BuildContext& context) const {
  return std::make_unique<RenderParagraph>(renderProps(context));
}

void RichText::updateRenderObject(BuildContext& context, RenderObject& renderObject) const {
  static_cast<RenderParagraph&>(renderObject).setProps(renderProps(context));
}

WidgetRef Text::build(BuildContext& context) const {
  const DefaultTextStyle* defaults = DefaultTextStyle::of(context);
  TextStyle style = defaults ? defaults->props().style : TextStyle{};
  if (props_.style) style = style.merge(*props_.style);
  TextScaler scaler = props_.textScaler ? *props_.textScaler : TextScaler::noScaling();
  if (!props_.textScaler) {
    if (const MediaQuery* query = context.dependOnInheritedModel<MediaQuery>(int(MediaQueryAspect::textScaler))) {
      scaler = query->data().textScaler;
    }
  }
  InlineSpanRef span = props_.span ? TextSpan::make({.style = style, .children = {props_.span}})
                                   : TextSpan::make({.text = props_.data, .style = style});
  return make<RichText>({
      .text = span,
      .textAlign = props_.textAlign.value_or(defaults && defaults->props().textAlign ? *defaults->props().textAlign
                                                                                    : TextAlign::start),
      .softWrap = props_.softWrap.value_or(defaults ? defaults->props().softWrap : true),
      .overflow = props_.overflow.value_or(style.overflow.value_or(defaults ? defaults->props().overflow : TextOverflow::clip)),
      .textScaler = scaler,
      .maxLines = props_.maxLines ? props_.maxLines : (defaults ? defaults->props().maxLines : std::nullopt),
      .semanticsLabel = props_.semanticsLabel,
  });
}

WidgetRef Icon::build(BuildContext& context) const {
  const TextDirection direction = Directionality::of(context);
  const DefaultTextStyle* defaults = DefaultTextStyle::of(context);
  const Color color = props_.color ? *props_.color
                                   : (defaults && defaults->props().style.color ? *defaults->props().style.color
                                                                                : Color(0xFF000000));
  std::u32string glyph(1, char32_t(props_.icon.codePoint));
  std::string text;
  // UTF-8 of the code point.
  const char32_t cp = glyph[0];
  if (cp < 0x80) {
    text += char(cp);
  } else if (cp < 0x800) {
    text += char(0xC0 | (cp >> 6));
    text += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    text += char(0xE0 | (cp >> 12));
    text += char(0x80 | ((cp >> 6) & 0x3F));
    text += char(0x80 | (cp & 0x3F));
  } else {
    text += char(0xF0 | (cp >> 18));
    text += char(0x80 | ((cp >> 12) & 0x3F));
    text += char(0x80 | ((cp >> 6) & 0x3F));
    text += char(0x80 | (cp & 0x3F));
  }
  WidgetRef glyphWidget = make<RichText>({
      .text = TextSpan::make({.text = text,
                              .style = TextStyle{.inherit = false,
                                                 .color = color,
                                                 .fontSize = props_.size,
                                                 .height = 1.0,
                                                 .fontFamily = props_.icon.fontFamily}}),
      .textDirection = direction,
      .overflow = TextOverflow::visible,
  });
  if (props_.icon.matchTextDirection && direction == TextDirection::rtl) {
    Matrix4 mirror = Matrix4::diagonal3Values(-1, 1);
    glyphWidget = make<Transform>({.transform = mirror, .alignment = Alignment::center(), .child = glyphWidget});
  }
  WidgetRef box = make<SizedBox>({.width = props_.size,
                                  .height = props_.size,
                                  .child = make<Center>({.child = glyphWidget})});
  if (props_.semanticLabel) return make<Semantics>({.label = *props_.semanticLabel, .image = true, .excludeSemantics = true, .child = box});
  return make<ExcludeSemantics>({.child = box});
}

std::unique_ptr<RenderObject> RawImage::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderImage>(props_);
}

void RawImage::updateRenderObject(BuildContext&, RenderObject& renderObject) const {
  static_cast<RenderImage&>(renderObject).setProps(props_);
}

}  // namespace ui
