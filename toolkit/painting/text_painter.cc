#include "toolkit/painting/text_painter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/foundation/check.h"
#include "toolkit/painting/canvas.h"
#include "toolkit/painting/fonts.h"
#include "toolkit/painting/painting_private.h"
#include "toolkit/painting/text_private.h"

namespace ui {

namespace {

constexpr double kDefaultFontSize = 14.0;
constexpr double kPango = PANGO_SCALE;

PangoContext*& contextSlot(TextDirection d) {
  static PangoContext* contexts[2] = {nullptr, nullptr};
  return contexts[int(d)];
}

PangoContext* pangoContext(TextDirection direction) {
  PangoContext*& ctx = contextSlot(direction);
  if (!ctx) {
    ctx = pango_font_map_create_context(detail::fontMap());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(ctx, FALSE);
    pango_context_set_base_dir(ctx, direction == TextDirection::rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  }
  return ctx;
}

guint16 channel16(int v) { return guint16(v * 257); }

std::string familyList(const TextStyle& s) {
  std::string families = s.fontFamily.value_or(fonts::kRedHatDisplay);
  if (s.fontFamilyFallback) {
    for (const std::string& f : *s.fontFamilyFallback) families += "," + f;
  }
  families += std::string(",") + fonts::kHfSymbols;
  return families;
}

PangoWeight weightOf(const TextStyle& s) {
  int w = s.fontWeight ? s.fontWeight->value : 400;
  if (s.fontVariations) {
    for (const FontVariation& v : *s.fontVariations)
      if (v.axis == "wght") w = int(std::lround(v.value));
  }
  return PangoWeight(std::clamp(w, 100, 1000));
}

}  // namespace

namespace detail {
void fontsChanged() {
  for (TextDirection d : {TextDirection::ltr, TextDirection::rtl}) {
    PangoContext*& ctx = contextSlot(d);
    if (ctx) pango_context_changed(ctx);
  }
}
}  // namespace detail

struct Paragraph::Impl {
  PangoLayout* layout = nullptr;
  std::string text;
  std::vector<int> byteToUtf16;  // size text.size() + 1
  std::vector<int> utf16ToByte;  // size utf16 length + 1
  double width = 0;              // alignment width (ceil'd)
  double height = 0;             // visible height
  double longestLine = 0;
  double maxIntrinsicWidth = 0;
  double xOffset = 0;            // shift applied to every line (right/centre alignment without a layout width)
  int lineCount = 0;
  int visibleLines = 0;          // lines drawn (maxLines without ellipsis clips)
  bool exceededMaxLines = false;
  TextDirection direction = TextDirection::ltr;
  std::vector<Shadow> shadows;
  std::vector<int> placeholderBytes;
  // Blurred shadow masks, per device scale.
  struct ShadowMask {
    double scale;
    int index;
    cairo_surface_t* mask;
    double x, y;
  };
  mutable std::vector<ShadowMask> shadowMasks;

  ~Impl() {
    for (auto& m : shadowMasks) cairo_surface_destroy(m.mask);
    if (layout) g_object_unref(layout);
  }
  int toByte(int utf16) const {
    if (utf16ToByte.empty()) return 0;
    return utf16ToByte[std::size_t(std::clamp(utf16, 0, int(utf16ToByte.size()) - 1))];
  }
  int toUtf16(int byte) const {
    if (byteToUtf16.empty()) return 0;
    return byteToUtf16[std::size_t(std::clamp(byte, 0, int(byteToUtf16.size()) - 1))];
  }
};

Paragraph::Paragraph(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Paragraph::~Paragraph() = default;
double Paragraph::width() const { return impl_->width; }
double Paragraph::height() const { return impl_->height; }

// ---------------------------------------------------------------------------------------------
// Building

namespace {

struct Builder {
  std::string text;
  PangoAttrList* attrs = pango_attr_list_new();
  const TextScaler& scaler;
  const std::vector<PlaceholderDimensions>& placeholders;
  std::vector<int> placeholderBytes;
  std::vector<Shadow> shadows;
  double maxFontSize = 0;

  Builder(const TextScaler& s, const std::vector<PlaceholderDimensions>& p) : scaler(s), placeholders(p) {}

  void insert(PangoAttribute* a, std::size_t start, std::size_t end) {
    a->start_index = guint(start);
    a->end_index = guint(end);
    pango_attr_list_insert(attrs, a);
  }

  void styleRange(const TextStyle& s, std::size_t start, std::size_t end) {
    if (start >= end) return;
    const double size = scaler.scale(s.fontSize.value_or(kDefaultFontSize));
    maxFontSize = std::max(maxFontSize, size);
    PangoFontDescription* desc = pango_font_description_new();
    const std::string families = familyList(s);
    pango_font_description_set_family(desc, families.c_str());
    pango_font_description_set_absolute_size(desc, size * kPango);
    pango_font_description_set_weight(desc, weightOf(s));
    pango_font_description_set_style(desc, s.fontStyle == FontStyle::italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    if (s.fontVariations && !s.fontVariations->empty()) {
      std::string v;
      for (const FontVariation& fv : *s.fontVariations) {
        if (!v.empty()) v += ",";
        v += fv.axis + "=" + std::to_string(fv.value);
      }
      pango_font_description_set_variations(desc, v.c_str());
    }
    insert(pango_attr_font_desc_new(desc), start, end);
    pango_font_description_free(desc);

    const Color c = s.color.value_or(Color(0xFF000000));
    insert(pango_attr_foreground_new(channel16(c.red()), channel16(c.green()), channel16(c.blue())), start, end);
    insert(pango_attr_foreground_alpha_new(channel16(c.alpha())), start, end);
    if (s.backgroundColor) {
      const Color b = *s.backgroundColor;
      insert(pango_attr_background_new(channel16(b.red()), channel16(b.green()), channel16(b.blue())), start, end);
      insert(pango_attr_background_alpha_new(channel16(b.alpha())), start, end);
    }
    const double letter = s.letterSpacing.value_or(0);
    if (letter != 0 && std::isfinite(letter)) insert(pango_attr_letter_spacing_new(int(std::lround(letter * kPango))), start, end);
    if (s.wordSpacing && *s.wordSpacing != 0) {
      // Pango has no word spacing: widen each space by letter spacing on the space alone.
      for (std::size_t i = start; i < end; ++i) {
        if (text[i] == ' ') insert(pango_attr_letter_spacing_new(int(std::lround((letter + *s.wordSpacing) * kPango))), i, i + 1);
      }
    }
    if (s.height && *s.height > 0) {
      insert(pango_attr_line_height_new_absolute(int(std::lround(*s.height * size * kPango))), start, end);
    }
    if (s.fontFeatures && !s.fontFeatures->empty()) {
      std::string f;
      for (const FontFeature& ff : *s.fontFeatures) {
        if (!f.empty()) f += ",";
        f += ff.feature + "=" + std::to_string(ff.value);
      }
      insert(pango_attr_font_features_new(f.c_str()), start, end);
    }
    if (s.decoration && s.decoration->mask) {
      const Color dc = s.decorationColor.value_or(c);
      if (s.decoration->contains(TextDecoration::underline())) {
        PangoUnderline u = PANGO_UNDERLINE_SINGLE;
        if (s.decorationStyle == TextDecorationStyle::double_) u = PANGO_UNDERLINE_DOUBLE;
        if (s.decorationStyle == TextDecorationStyle::wavy) u = PANGO_UNDERLINE_ERROR;
        insert(pango_attr_underline_new(u), start, end);
        insert(pango_attr_underline_color_new(channel16(dc.red()), channel16(dc.green()), channel16(dc.blue())), start, end);
      }
      if (s.decoration->contains(TextDecoration::lineThrough())) {
        insert(pango_attr_strikethrough_new(TRUE), start, end);
        insert(pango_attr_strikethrough_color_new(channel16(dc.red()), channel16(dc.green()), channel16(dc.blue())), start, end);
      }
      if (s.decoration->contains(TextDecoration::overline())) {
        insert(pango_attr_overline_new(PANGO_OVERLINE_SINGLE), start, end);
        insert(pango_attr_overline_color_new(channel16(dc.red()), channel16(dc.green()), channel16(dc.blue())), start, end);
      }
    }
    if (s.locale && !s.locale->languageCode.empty()) {
      insert(pango_attr_language_new(pango_language_from_string(s.locale->toLanguageTag().c_str())), start, end);
    }
    if (s.shadows && shadows.empty()) shadows = *s.shadows;
  }

  void walk(const InlineSpan& span, const TextStyle& inherited) {
    const TextStyle style = span.style() ? inherited.merge(*span.style()) : inherited;
    if (auto* t = dynamic_cast<const TextSpan*>(&span)) {
      if (t->text() && !t->text()->empty()) {
        const std::size_t start = text.size();
        text += *t->text();
        styleRange(style, start, text.size());
      }
      for (const InlineSpanRef& child : t->children()) {
        if (child) walk(*child, style);
      }
      return;
    }
    if (dynamic_cast<const PlaceholderSpan*>(&span)) {
      const std::size_t start = text.size();
      text += "\xEF\xBF\xBC";
      styleRange(style, start, text.size());
      const std::size_t index = placeholderBytes.size();
      placeholderBytes.push_back(int(start));
      const PlaceholderDimensions dim = index < placeholders.size() ? placeholders[index] : PlaceholderDimensions{};
      double top = -dim.size.height;  // bottom on the baseline by default
      if (dim.alignment == PlaceholderAlignment::baseline) top = -dim.baselineOffset;
      if (dim.alignment == PlaceholderAlignment::middle) top = -dim.size.height / 2 - maxFontSize * 0.3;
      PangoRectangle r{0, int(std::lround(top * kPango)), int(std::lround(dim.size.width * kPango)),
                       int(std::lround(dim.size.height * kPango))};
      insert(pango_attr_shape_new(&r, &r), start, text.size());
    }
  }
};

void buildIndexMaps(Paragraph::Impl& p) {
  const std::string& s = p.text;
  p.byteToUtf16.assign(s.size() + 1, 0);
  p.utf16ToByte.clear();
  int u = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const int units = len == 4 ? 2 : 1;
    for (std::size_t k = 0; k < len && i + k < s.size(); ++k) p.byteToUtf16[i + k] = u;
    for (int k = 0; k < units; ++k) p.utf16ToByte.push_back(int(i));
    u += units;
    i += len;
  }
  p.byteToUtf16[s.size()] = u;
  p.utf16ToByte.push_back(int(s.size()));
}

double ceilWidth(double v) { return std::ceil(v - 1e-6); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TextPainter

TextPainter::TextPainter() = default;
TextPainter::TextPainter(Props props) : props_(std::move(props)) {}
TextPainter::~TextPainter() = default;
TextPainter::TextPainter(TextPainter&&) noexcept = default;
TextPainter& TextPainter::operator=(TextPainter&&) noexcept = default;

void TextPainter::invalidate() {
  paragraph_.reset();
  lastMinWidth_ = lastMaxWidth_ = -1;
  preferredLineHeight_.reset();
}

void TextPainter::markNeedsLayout() { invalidate(); }

void TextPainter::setText(InlineSpanRef text) {
  if (text == props_.text || (text && props_.text && text->equals(*props_.text))) return;
  props_.text = std::move(text);
  invalidate();
}

#define HF_SETTER(name, field, type)   \
  void TextPainter::name(type value) { \
    if (props_.field == value) return; \
    props_.field = std::move(value);   \
    invalidate();                      \
  }
HF_SETTER(setTextAlign, textAlign, TextAlign)
HF_SETTER(setTextDirection, textDirection, TextDirection)
HF_SETTER(setTextScaler, textScaler, TextScaler)
HF_SETTER(setMaxLines, maxLines, std::optional<int>)
HF_SETTER(setEllipsis, ellipsis, std::optional<std::string>)
HF_SETTER(setLocale, locale, std::optional<Locale>)
HF_SETTER(setStrutStyle, strutStyle, std::optional<StrutStyle>)
HF_SETTER(setTextWidthBasis, textWidthBasis, TextWidthBasis)
HF_SETTER(setTextHeightBehavior, textHeightBehavior, std::optional<TextHeightBehavior>)
#undef HF_SETTER

void TextPainter::setPlaceholderDimensions(std::vector<PlaceholderDimensions> dimensions) {
  if (dimensions == placeholders_) return;
  placeholders_ = std::move(dimensions);
  invalidate();
}

std::string TextPainter::plainText() const { return props_.text ? props_.text->toPlainText(false) : std::string(); }

void TextPainter::layout(double minWidth, double maxWidth) {
  HF_DCHECK(minWidth <= maxWidth);
  if (paragraph_ && minWidth == lastMinWidth_ && maxWidth == lastMaxWidth_) return;
  lastMinWidth_ = minWidth;
  lastMaxWidth_ = maxWidth;

  auto impl = std::make_unique<Paragraph::Impl>();
  Builder b(props_.textScaler, placeholders_);
  TextStyle root;
  if (props_.locale) root.locale = props_.locale;
  if (props_.text) b.walk(*props_.text, root);
  if (props_.strutStyle && props_.strutStyle->height && !b.text.empty()) {
    const StrutStyle& strut = *props_.strutStyle;
    const double size = props_.textScaler.scale(strut.fontSize.value_or(kDefaultFontSize));
    PangoAttribute* a = pango_attr_line_height_new_absolute(int(std::lround(*strut.height * size * kPango)));
    a->start_index = 0;
    a->end_index = guint(b.text.size());
    if (strut.forceStrutHeight) pango_attr_list_change(b.attrs, a);
    else pango_attr_list_insert_before(b.attrs, a);
  }
  impl->text = b.text;
  impl->shadows = b.shadows;
  impl->placeholderBytes = b.placeholderBytes;
  impl->direction = props_.textDirection;
  buildIndexMaps(*impl);

  PangoLayout* layout = pango_layout_new(pangoContext(props_.textDirection));
  pango_layout_set_auto_dir(layout, FALSE);
  pango_layout_set_text(layout, b.text.c_str(), int(b.text.size()));
  pango_layout_set_attributes(layout, b.attrs);
  pango_attr_list_unref(b.attrs);
  if (b.text.empty()) {
    // An empty paragraph still has the height of one line of its style.
    PangoFontDescription* desc = pango_font_description_new();
    const TextStyle s = props_.text && props_.text->style() ? *props_.text->style() : TextStyle{};
    const std::string families = familyList(s);
    pango_font_description_set_family(desc, families.c_str());
    pango_font_description_set_absolute_size(desc, props_.textScaler.scale(s.fontSize.value_or(kDefaultFontSize)) * kPango);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
  }
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);

  const bool rtl = props_.textDirection == TextDirection::rtl;
  TextAlign align = props_.textAlign;
  if (align == TextAlign::start) align = rtl ? TextAlign::right : TextAlign::left;
  if (align == TextAlign::end) align = rtl ? TextAlign::left : TextAlign::right;
  if (align == TextAlign::justify) {
    pango_layout_set_justify(layout, TRUE);
    align = rtl ? TextAlign::right : TextAlign::left;
  }
  pango_layout_set_alignment(layout, align == TextAlign::center ? PANGO_ALIGN_CENTER
                                     : align == TextAlign::right ? PANGO_ALIGN_RIGHT
                                                                 : PANGO_ALIGN_LEFT);

  // One unwrapped pass gives the intrinsic width; a second pass wraps only when needed.
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const double natural = logical.width / kPango;
  impl->maxIntrinsicWidth = ceilWidth(natural);
  const std::optional<int> maxLines =
      props_.maxLines ? props_.maxLines : (props_.ellipsis ? std::optional<int>(1) : std::nullopt);
  const bool ellipsize = props_.ellipsis.has_value();
  double width;
  if (natural <= maxWidth) {
    width = std::clamp(impl->maxIntrinsicWidth, minWidth, maxWidth);
    if (width > natural + 0.5 && align != TextAlign::left) {
      pango_layout_set_width(layout, int(std::lround(width * kPango)));
    }
  } else {
    width = maxWidth;
    pango_layout_set_width(layout, int(std::floor(maxWidth * kPango)));
    if (ellipsize && maxLines) {
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
      pango_layout_set_height(layout, -*maxLines);
    }
  }
  impl->lineCount = pango_layout_get_line_count(layout);
  impl->visibleLines = maxLines ? std::min(impl->lineCount, std::max(*maxLines, 1)) : impl->lineCount;
  impl->exceededMaxLines = pango_layout_is_ellipsized(layout) || (maxLines && impl->lineCount > *maxLines);

  // Visible height and longest line.
  double longest = 0;
  double bottom = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int line = 0;
  do {
    PangoRectangle lineLogical;
    pango_layout_iter_get_line_extents(iter, nullptr, &lineLogical);
    if (line < impl->visibleLines) {
      longest = std::max(longest, lineLogical.width / kPango);
      bottom = (lineLogical.y + lineLogical.height) / kPango;
    }
    ++line;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  impl->longestLine = longest;
  if (props_.textWidthBasis == TextWidthBasis::longestLine) width = std::clamp(ceilWidth(longest), minWidth, maxWidth);
  impl->width = width;
  impl->height = std::ceil(bottom - 1e-6);
  if (pango_layout_get_width(layout) < 0 && align != TextAlign::left) {
    // Unconstrained layouts align within their own longest line; move them into `width`.
    const double slack = width - natural;
    impl->xOffset = align == TextAlign::center ? slack / 2 : slack;
  }
  impl->layout = layout;
  paragraph_ = std::make_shared<Paragraph>(std::move(impl));
}

double TextPainter::width() const {
  HF_DCHECK(paragraph_);
  return paragraph_ ? paragraph_->impl().width : 0;
}
double TextPainter::height() const {
  HF_DCHECK(paragraph_);
  return paragraph_ ? paragraph_->impl().height : 0;
}
double TextPainter::maxIntrinsicWidth() const { return paragraph_ ? paragraph_->impl().maxIntrinsicWidth : 0; }
double TextPainter::longestLine() const { return paragraph_ ? paragraph_->impl().longestLine : 0; }
bool TextPainter::didExceedMaxLines() const { return paragraph_ && paragraph_->impl().exceededMaxLines; }

double TextPainter::minIntrinsicWidth() const {
  if (!paragraph_) return 0;
  const auto& impl = paragraph_->impl();
  PangoLayout* copy = pango_layout_copy(impl.layout);
  pango_layout_set_ellipsize(copy, PANGO_ELLIPSIZE_NONE);
  pango_layout_set_height(copy, -1);
  pango_layout_set_wrap(copy, PANGO_WRAP_WORD);
  pango_layout_set_width(copy, 1);
  PangoRectangle logical;
  pango_layout_get_extents(copy, nullptr, &logical);
  double widest = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(copy);
  do {
    PangoRectangle l;
    pango_layout_iter_get_line_extents(iter, nullptr, &l);
    widest = std::max(widest, l.width / kPango);
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  g_object_unref(copy);
  return ceilWidth(widest);
}

std::vector<LineMetrics> TextPainter::computeLineMetrics() const {
  std::vector<LineMetrics> out;
  if (!paragraph_) return out;
  const auto& impl = paragraph_->impl();
  PangoLayoutIter* iter = pango_layout_get_iter(impl.layout);
  int n = 0;
  do {
    if (n >= impl.visibleLines) break;
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const double baseline = pango_layout_iter_get_baseline(iter) / kPango;
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    LineMetrics m;
    m.lineNumber = n;
    m.baseline = baseline;
    m.ascent = baseline - logical.y / kPango;
    m.unscaledAscent = m.ascent;
    m.descent = (logical.y + logical.height) / kPango - baseline;
    m.height = logical.height / kPango;
    m.width = logical.width / kPango;
    m.left = logical.x / kPango + impl.xOffset;
    const int end = line->start_index + line->length;
    m.hardBreak = end >= int(impl.text.size()) || impl.text[std::size_t(end)] == '\n';
    out.push_back(m);
    ++n;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return out;
}

double TextPainter::computeDistanceToActualBaseline(TextBaseline baseline) const {
  if (!paragraph_) return 0;
  const auto& impl = paragraph_->impl();
  const double alphabetic = pango_layout_get_baseline(impl.layout) / kPango;
  if (baseline == TextBaseline::alphabetic) return alphabetic;
  const auto lines = computeLineMetrics();
  return lines.empty() ? alphabetic : alphabetic + lines[0].descent;
}

double TextPainter::preferredLineHeight() {
  if (!preferredLineHeight_) {
    TextPainter probe({.text = TextSpan::make({.text = " ", .style = props_.text ? props_.text->style() : std::nullopt}),
                       .textDirection = props_.textDirection,
                       .textScaler = props_.textScaler,
                       .locale = props_.locale,
                       .strutStyle = props_.strutStyle});
    probe.layout();
    preferredLineHeight_ = probe.height();
  }
  return *preferredLineHeight_;
}

Offset TextPainter::getOffsetForCaret(TextPosition position, const Rect&) const {
  if (!paragraph_) return {};
  const auto& impl = paragraph_->impl();
  PangoRectangle strong;
  pango_layout_get_cursor_pos(impl.layout, impl.toByte(position.offset), &strong, nullptr);
  return {strong.x / kPango + impl.xOffset, strong.y / kPango};
}

std::optional<double> TextPainter::getFullHeightForCaret(TextPosition position) const {
  if (!paragraph_) return std::nullopt;
  const auto& impl = paragraph_->impl();
  PangoRectangle strong;
  pango_layout_get_cursor_pos(impl.layout, impl.toByte(position.offset), &strong, nullptr);
  return strong.height / kPango;
}

TextPosition TextPainter::getPositionForOffset(Offset offset) const {
  if (!paragraph_) return {};
  const auto& impl = paragraph_->impl();
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(impl.layout, int(std::lround((offset.dx - impl.xOffset) * kPango)),
                           int(std::lround(offset.dy * kPango)), &index, &trailing);
  const char* text = impl.text.c_str();
  const char* p = text + index;
  for (int i = 0; i < trailing && *p; ++i) p = g_utf8_next_char(p);
  const int byte = int(p - text);
  return {impl.toUtf16(byte), trailing > 0 ? TextAffinity::upstream : TextAffinity::downstream};
}

std::vector<TextBox> TextPainter::getBoxesForSelection(const TextSelection& selection) const {
  std::vector<TextBox> out;
  if (!paragraph_ || selection.start() < 0) return out;
  const auto& impl = paragraph_->impl();
  const int start = impl.toByte(selection.start()), end = impl.toByte(selection.end());
  if (start >= end) return out;
  PangoLayoutIter* iter = pango_layout_get_iter(impl.layout);
  int n = 0;
  do {
    if (n++ >= impl.visibleLines) break;
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    if (line->start_index + line->length <= start || line->start_index >= end) continue;
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    int* ranges = nullptr;
    int count = 0;
    pango_layout_line_get_x_ranges(line, std::max(start, line->start_index), std::min(end, line->start_index + line->length),
                                   &ranges, &count);
    for (int i = 0; i < count; ++i) {
      const double l = ranges[2 * i] / kPango + logical.x / kPango * 0 + impl.xOffset;
      const double r = ranges[2 * i + 1] / kPango + impl.xOffset;
      out.push_back({l, logical.y / kPango, r, (logical.y + logical.height) / kPango, impl.direction});
    }
    g_free(ranges);
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return out;
}

TextRange TextPainter::getWordBoundary(TextPosition position) const {
  if (!paragraph_) return {};
  const auto& impl = paragraph_->impl();
  int nAttrs = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(impl.layout, &nAttrs);
  // Character index of the position.
  const int byte = impl.toByte(position.offset);
  const int ch = int(g_utf8_pointer_to_offset(impl.text.c_str(), impl.text.c_str() + byte));
  if (nAttrs <= 1) return {position.offset, position.offset};
  int startCh = std::min(ch, nAttrs - 1), endCh = startCh;
  if (attrs[startCh].is_word_end && !attrs[startCh].is_word_start && startCh > 0) --startCh;  // end of a word
  while (startCh > 0 && !attrs[startCh].is_word_start) --startCh;
  endCh = std::max(endCh, startCh + 1);
  while (endCh < nAttrs - 1 && !attrs[endCh].is_word_end) ++endCh;
  auto toUtf16 = [&impl](int c) {
    const char* p = g_utf8_offset_to_pointer(impl.text.c_str(), c);
    return impl.toUtf16(int(p - impl.text.c_str()));
  };
  return {toUtf16(startCh), toUtf16(std::min(endCh, nAttrs - 1))};
}

TextRange TextPainter::getLineBoundary(TextPosition position) const {
  if (!paragraph_) return {};
  const auto& impl = paragraph_->impl();
  int line = 0, x = 0;
  pango_layout_index_to_line_x(impl.layout, impl.toByte(position.offset), FALSE, &line, &x);
  PangoLayoutLine* l = pango_layout_get_line_readonly(impl.layout, line);
  if (!l) return {};
  int end = l->start_index + l->length;
  if (end > l->start_index && end <= int(impl.text.size()) && impl.text[std::size_t(end - 1)] == '\n') --end;
  return {impl.toUtf16(l->start_index), impl.toUtf16(end)};
}

std::vector<TextBox> TextPainter::inlinePlaceholderBoxes() const {
  std::vector<TextBox> out;
  if (!paragraph_) return out;
  const auto& impl = paragraph_->impl();
  for (std::size_t i = 0; i < impl.placeholderBytes.size(); ++i) {
    PangoRectangle pos;
    pango_layout_index_to_pos(impl.layout, impl.placeholderBytes[i], &pos);
    const double w = i < placeholders_.size() ? placeholders_[i].size.width : 0;
    const double h = i < placeholders_.size() ? placeholders_[i].size.height : 0;
    // Find the baseline of the line holding the placeholder.
    int line = 0, x = 0;
    pango_layout_index_to_line_x(impl.layout, impl.placeholderBytes[i], FALSE, &line, &x);
    PangoLayoutIter* iter = pango_layout_get_iter(impl.layout);
    for (int k = 0; k < line; ++k) pango_layout_iter_next_line(iter);
    const double baseline = pango_layout_iter_get_baseline(iter) / kPango;
    pango_layout_iter_free(iter);
    double top = baseline - h;
    if (i < placeholders_.size() && placeholders_[i].alignment == PlaceholderAlignment::baseline) {
      top = baseline - placeholders_[i].baselineOffset;
    }
    const double left = pos.x / kPango + impl.xOffset;
    out.push_back({left, top, left + w, top + h, impl.direction});
  }
  return out;
}

void TextPainter::paint(Canvas& canvas, Offset offset) const {
  HF_DCHECK(paragraph_);
  if (paragraph_) canvas.drawParagraph(*paragraph_, offset);
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace detail {

Rect paragraphBounds(const Paragraph& paragraph) {
  const auto& impl = paragraph.impl();
  // Glyphs may overhang the layout box a little (italics, accents): pad by a fifth of a line.
  const double pad = 4 + (impl.shadows.empty() ? 0 : 20);
  return Rect::fromLTWH(-pad, -pad, std::max(impl.width, impl.longestLine + impl.xOffset) + 2 * pad,
                        impl.height + 2 * pad);
}

namespace {

void showLines(cairo_t* cr, const Paragraph::Impl& impl, Offset offset) {
  if (impl.visibleLines >= impl.lineCount) {
    cairo_move_to(cr, offset.dx + impl.xOffset, offset.dy);
    pango_cairo_show_layout(cr, impl.layout);
    return;
  }
  PangoLayoutIter* iter = pango_layout_get_iter(impl.layout);
  int n = 0;
  do {
    if (n++ >= impl.visibleLines) break;
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const double baseline = pango_layout_iter_get_baseline(iter) / kPango;
    cairo_move_to(cr, offset.dx + impl.xOffset + logical.x / kPango, offset.dy + baseline);
    pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
}

void appendLinesPath(cairo_t* cr, const Paragraph::Impl& impl, Offset offset) {
  if (impl.visibleLines >= impl.lineCount) {
    cairo_move_to(cr, offset.dx + impl.xOffset, offset.dy);
    pango_cairo_layout_path(cr, impl.layout);
    return;
  }
  PangoLayoutIter* iter = pango_layout_get_iter(impl.layout);
  int n = 0;
  do {
    if (n++ >= impl.visibleLines) break;
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const double baseline = pango_layout_iter_get_baseline(iter) / kPango;
    cairo_move_to(cr, offset.dx + impl.xOffset + logical.x / kPango, offset.dy + baseline);
    pango_cairo_layout_line_path(cr, pango_layout_iter_get_line_readonly(iter));
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
}

}  // namespace

void paintParagraph(cairo_t* cr, const Paragraph& paragraph, Offset offset, double deviceScale) {
  const auto& impl = paragraph.impl();
  cairo_save(cr);
  for (std::size_t i = 0; i < impl.shadows.size(); ++i) {
    const Shadow& shadow = impl.shadows[i];
    const Offset at = offset + shadow.offset;
    if (shadow.blurRadius <= 0) {
      cairo_new_path(cr);
      appendLinesPath(cr, impl, at);
      setSourceColor(cr, shadow.color);
      cairo_fill(cr);
      continue;
    }
    // Blurred: a cached A8 mask of the glyphs at this device scale.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    const double sigma = shadow.blurSigma() * scale;
    Paragraph::Impl::ShadowMask* found = nullptr;
    for (auto& sm : impl.shadowMasks)
      if (sm.scale == scale && sm.index == int(i)) found = &sm;
    if (!found) {
      const int pad = int(std::ceil(sigma * 3)) + 2;
      const Rect box = paragraphBounds(paragraph);
      const int w = int(std::ceil(box.width() * scale)) + 2 * pad, h = int(std::ceil(box.height() * scale)) + 2 * pad;
      cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
      cairo_t* mc = cairo_create(mask);
      cairo_translate(mc, pad, pad);
      cairo_scale(mc, scale, scale);
      appendLinesPath(mc, impl, {-box.left, -box.top});
      cairo_fill(mc);
      cairo_destroy(mc);
      blurAlphaSurface(mask, sigma);
      impl.shadowMasks.push_back({scale, int(i), mask, box.left * scale - pad, box.top * scale - pad});
      found = &impl.shadowMasks.back();
    }
    double x = at.dx, y = at.dy;
    cairo_user_to_device(cr, &x, &y);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setSourceColor(cr, shadow.color);
    cairo_mask_surface(cr, found->mask, std::round(x + found->x), std::round(y + found->y));
    cairo_restore(cr);
  }
  (void)deviceScale;
  showLines(cr, impl, offset);
  cairo_restore(cr);
}

}  // namespace detail
}  // namespace ui
