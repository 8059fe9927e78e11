#pragma once
// A small SVG writer: elements with attributes and text, escaped for XML,
// numbers in a fixed locale-free form. Enough for the runner's charts; no
// plotting program is needed to draw them.
#include <string>
#include <utility>
#include <vector>

using SvgAttrs = std::vector<std::pair<std::string, std::string>>;

class SvgWriter {
 public:
  SvgWriter(double width, double height);

  // Text and attribute values as XML needs them: & < > " ' as entities,
  // and control characters that XML 1.0 cannot hold dropped.
  static std::string Escape(const std::string& text);
  // A coordinate: at most two decimals, no trailing zeros, "0" for values
  // that are not finite (a broken number must not break the document).
  static std::string Number(double v);

  void Open(const std::string& tag, const SvgAttrs& attrs = {});
  void Close();
  void Element(const std::string& tag, const SvgAttrs& attrs);
  // An element holding only text (a <title> tooltip, a <desc>).
  void TextElement(const std::string& tag, const std::string& text, const SvgAttrs& attrs = {});
  void Text(double x, double y, const std::string& text, const SvgAttrs& attrs = {});
  void Line(double x1, double y1, double x2, double y2, const SvgAttrs& attrs = {});
  void Rect(double x, double y, double w, double h, const SvgAttrs& attrs = {});
  void Circle(double cx, double cy, double r, const SvgAttrs& attrs = {});
  void Polyline(const std::vector<std::pair<double, double>>& points, const SvgAttrs& attrs = {});

  // The document, with every open element closed.
  std::string Finish();

 private:
  void Start(const std::string& tag, const SvgAttrs& attrs);
  std::string out_;
  std::vector<std::string> open_;
};

// Maps a domain [d0, d1] linearly onto a range [r0, r1] (r1 < r0 for an
// axis drawn upward).
class LinearScale {
 public:
  LinearScale(double d0, double d1, double r0, double r1) : d0_(d0), d1_(d1), r0_(r0), r1_(r1) {}
  double operator()(double v) const;
  // Round tick values (1, 2 or 5 times a power of ten apart) covering the
  // domain, about `count` of them.
  std::vector<double> Ticks(int count) const;

 private:
  double d0_, d1_, r0_, r1_;
};
