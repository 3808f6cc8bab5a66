#include "toolkit/painting/image_codec.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {
namespace {

std::string takeMessage(GError* error, const char* fallback) {
  std::string message = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return message;
}

// Copies a pixbuf (RGB or RGBA, non-premultiplied) into a premultiplied ARGB32 image.
ImageRef imageFromPixbuf(GdkPixbuf* pixbuf) {
  const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int srcStride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  std::uint8_t* dst = cairo_image_surface_get_data(surface);
  const int dstStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    const guchar* s = src + y * srcStride;
    auto* d = reinterpret_cast<std::uint32_t*>(dst + y * dstStride);
    for (int x = 0; x < w; ++x, s += channels) {
      const unsigned a = alpha ? s[3] : 255;
      auto m = [a](unsigned v) { return (v * a + 127) / 255; };
      d[x] = (a << 24) | (m(s[0]) << 16) | (m(s[1]) << 8) | m(s[2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  ImageRef image = Image::adoptSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

struct SizeTarget {
  std::optional<int> w, h;
};

void onSizePrepared(GdkPixbufLoader* loader, int w, int h, gpointer data) {
  auto* t = static_cast<SizeTarget*>(data);
  int tw = t->w.value_or(0), th = t->h.value_or(0);
  if (!t->w) tw = std::max(1, int(std::lround(double(w) * th / std::max(1, h))));
  if (!t->h) th = std::max(1, int(std::lround(double(h) * tw / std::max(1, w))));
  gdk_pixbuf_loader_set_size(loader, std::max(1, tw), std::max(1, th));
}

void deleteSizeTarget(gpointer data, GClosure*) { delete static_cast<SizeTarget*>(data); }

}  // namespace

bool looksLikeSvg(const std::vector<std::uint8_t>& bytes) {
  const std::size_t n = std::min<std::size_t>(bytes.size(), 512);
  const std::string head(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
  return head.find("<svg") != std::string::npos || (head.find("<?xml") != std::string::npos && head.find("svg") != std::string::npos);
}

DecodedImage decodeImage(const std::vector<std::uint8_t>& bytes, std::optional<int> targetWidth,
                         std::optional<int> targetHeight) {
  if (bytes.empty()) throw ImageCodecError("empty image data");
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* error = nullptr;
  if (targetWidth || targetHeight) {
    auto* target = new SizeTarget{targetWidth, targetHeight};
    g_signal_connect_data(loader, "size-prepared", G_CALLBACK(onSizePrepared), target, deleteSizeTarget,
                          GConnectFlags(0));
  }
  const bool wrote = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error);
  const bool closed = gdk_pixbuf_loader_close(loader, wrote ? &error : nullptr);
  if (!wrote || !closed) {
    g_object_unref(loader);
    throw ImageCodecError("cannot decode image: " + takeMessage(error, "unknown format"));
  }
  DecodedImage out;
  GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader);
  if (animation && !gdk_pixbuf_animation_is_static_image(animation)) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GTimeVal time = {0, 0};
    GdkPixbufAnimationIter* iter = gdk_pixbuf_animation_get_iter(animation, &time);
    std::vector<std::uint8_t> first;
    for (int i = 0; i < 1000; ++i) {
      GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(iter);
      const int delay = gdk_pixbuf_animation_iter_get_delay_time(iter);
      const std::size_t size = gdk_pixbuf_get_byte_length(frame);
      const guchar* data = gdk_pixbuf_read_pixels(frame);
      if (i == 0) {
        first.assign(data, data + size);
      } else if (size == first.size() && std::memcmp(data, first.data(), size) == 0) {
        out.repetitionCount = -1;  // the animation wrapped to its first frame
        break;
      }
      out.frames.push_back({imageFromPixbuf(frame), std::chrono::milliseconds(std::max(delay, 0))});
      if (delay < 0) break;  // the last frame of a finite animation
      g_time_val_add(&time, glong(delay) * 1000);
      gdk_pixbuf_animation_iter_advance(iter, &time);
    }
    g_object_unref(iter);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  if (out.frames.empty()) {
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (!pixbuf) {
      g_object_unref(loader);
      throw ImageCodecError("cannot decode image: no pixels");
    }
    GdkPixbuf* oriented = gdk_pixbuf_apply_embedded_orientation(pixbuf);
    out.frames.push_back({imageFromPixbuf(oriented ? oriented : pixbuf), Duration(0)});
    if (oriented) g_object_unref(oriented);
  }
  g_object_unref(loader);
  return out;
}

ImageRef decodeSvg(const std::vector<std::uint8_t>& bytes, double scale, std::optional<int> width,
                   std::optional<int> height) {
  GInputStream* stream = g_memory_input_stream_new_from_data(bytes.data(), gssize(bytes.size()), nullptr);
  GError* error = nullptr;
  // No base file: relative references (images, stylesheets) cannot reach the file system.
  RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
  g_object_unref(stream);
  if (!handle) throw ImageCodecError("invalid SVG: " + takeMessage(error, "unreadable"));
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    RsvgRectangle ink, logical;
    if (rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr)) {
      w = logical.width;
      h = logical.height;
    }
  }
  if (w <= 0 || h <= 0) {
    w = 100;
    h = 100;
  }
  const int outW = width.value_or(std::max(1, int(std::ceil(w * scale))));
  const int outH = height.value_or(std::max(1, int(std::ceil(h * scale))));
  if (outW > 16384 || outH > 16384) {
    g_object_unref(handle);
    throw ImageCodecError("SVG too large");
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, outW, outH);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(outW), double(outH)};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    cairo_surface_destroy(surface);
    throw ImageCodecError("cannot render SVG: " + takeMessage(error, "render failed"));
  }
  ImageRef image = Image::adoptSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace ui
