/*
 * Builds an SVG document by appending to one string, and maps data values to drawing coordinates.
 * Each element begins in Start, which leaves its tag unfinished; Open then puts the name on a
 * stack for Close to pop, while Element and TextElement complete theirs at once. Finish closes
 * whatever is still open, so it belongs after the last drawing call.
 */
#include "SvgWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

SvgWriter::SvgWriter(double width, double height) {
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
               {"width", Number(width)},
               {"height", Number(height)},
               {"viewBox", "0 0 " + Number(width) + " " + Number(height)}});
}

std::string SvgWriter::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // XML 1.0 does not allow these control bytes even as references, so they are dropped.
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        out += c;
    }
  }
  return out;
}

std::string SvgWriter::Number(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  // Two decimals guarantee a point, which stops the stripping of zeros: 100.00 becomes 100, 12.50
  // becomes 12.5, and -0.001 passes through -0 to 0.
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

void SvgWriter::Start(const std::string& tag, const SvgAttrs& attrs) {
  out_ += "<" + tag;
  for (const auto& [name, value] : attrs) out_ += " " + name + "=\"" + Escape(value) + "\"";
}

void SvgWriter::Open(const std::string& tag, const SvgAttrs& attrs) {
  Start(tag, attrs);
  out_ += ">\n";
  open_.push_back(tag);
}

void SvgWriter::Close() {
  // A surplus call does nothing.
  if (open_.empty()) return;
  out_ += "</" + open_.back() + ">\n";
  open_.pop_back();
}

void SvgWriter::Element(const std::string& tag, const SvgAttrs& attrs) {
  Start(tag, attrs);
  out_ += "/>\n";
}

void SvgWriter::TextElement(const std::string& tag, const std::string& text, const SvgAttrs& attrs) {
  Start(tag, attrs);
  out_ += ">" + Escape(text) + "</" + tag + ">\n";
}

void SvgWriter::Text(double x, double y, const std::string& text, const SvgAttrs& attrs) {
  SvgAttrs all{{"x", Number(x)}, {"y", Number(y)}};
  // The caller's attributes follow the position and must not repeat x or y, since XML forbids an
  // attribute twice in one tag. The other shapes work alike.
  all.insert(all.end(), attrs.begin(), attrs.end());
  TextElement("text", text, all);
}

void SvgWriter::Line(double x1, double y1, double x2, double y2, const SvgAttrs& attrs) {
  SvgAttrs all{{"x1", Number(x1)}, {"y1", Number(y1)}, {"x2", Number(x2)}, {"y2", Number(y2)}};
  all.insert(all.end(), attrs.begin(), attrs.end());
  Element("line", all);
}

void SvgWriter::Rect(double x, double y, double w, double h, const SvgAttrs& attrs) {
  SvgAttrs all{{"x", Number(x)}, {"y", Number(y)}, {"width", Number(w)}, {"height", Number(h)}};
  all.insert(all.end(), attrs.begin(), attrs.end());
  Element("rect", all);
}

void SvgWriter::Circle(double cx, double cy, double r, const SvgAttrs& attrs) {
  SvgAttrs all{{"cx", Number(cx)}, {"cy", Number(cy)}, {"r", Number(r)}};
  all.insert(all.end(), attrs.begin(), attrs.end());
  Element("circle", all);
}

void SvgWriter::Polyline(const std::vector<std::pair<double, double>>& points, const SvgAttrs& attrs) {
  std::string list;
  for (const auto& [x, y] : points) list += (list.empty() ? "" : " ") + Number(x) + "," + Number(y);
  // Without this fill SVG would paint the area under the line black; callers must not pass their
  // own.
  SvgAttrs all{{"points", list}, {"fill", "none"}};
  all.insert(all.end(), attrs.begin(), attrs.end());
  Element("polyline", all);
}

std::string SvgWriter::Finish() {
  while (!open_.empty()) Close();
  return out_;
}

double LinearScale::operator()(double v) const {
  // A domain of one point maps onto the middle of the range.
  if (d1_ == d0_) return (r0_ + r1_) / 2.0;
  // The range may run backwards, and values outside the domain are not clamped: they land outside
  // the range.
  return r0_ + (v - d0_) / (d1_ - d0_) * (r1_ - r0_);
}

std::vector<double> LinearScale::Ticks(int count) const {
  std::vector<double> ticks;
  const double lo = std::min(d0_, d1_), hi = std::max(d0_, d1_);
  if (!(hi > lo) || count < 1 || !std::isfinite(lo) || !std::isfinite(hi)) {
    if (std::isfinite(lo)) ticks.push_back(lo);
    return ticks;
  }
  // The step is the smallest of 1, 2, 5 or 10 times a power of ten that reaches the raw spacing.
  // For 0 to 13 and a count of 4, raw is 3.25 and the step 5, giving 0, 5 and 10.
  const double raw = (hi - lo) / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= raw) break;
  }
  // The small slack keeps a lower end that is itself a multiple of the step from being rounded
  // past.
  const double first = std::ceil(lo / step - 1e-9) * step;
  for (int i = 0; i < 1000; ++i) {
    // Multiplying from the first tick avoids the error that repeated adding would pile up.
    const double t = first + i * step;
    if (t > hi + step * 1e-9) break;
    ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
  }
  return ticks;
}
