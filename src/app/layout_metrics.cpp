/*
 * Copies the spacing values one to one between the configuration record and the metrics the layout
 * works with.
 */
#include "app/layout_metrics.h"

namespace fenrik {

LayoutMetrics MetricsFromConfig(const ConfigLayout& layout) {
  // Initialisation is positional here and in MetricsToConfig, so the order must follow each
  // struct's declaration.
  return LayoutMetrics{layout.buttonGapV,        layout.buttonGapH,      layout.groupGapV,
                       layout.groupGapH,         layout.buttonExtraHeight, layout.editExtraHeight,
                       layout.infoExtraHeight};
}

ConfigLayout MetricsToConfig(const LayoutMetrics& metrics) {
  return ConfigLayout{metrics.buttonGapV,        metrics.buttonGapH,      metrics.groupGapV,
                      metrics.groupGapH,         metrics.buttonExtraHeight, metrics.editExtraHeight,
                      metrics.infoExtraHeight};
}

}  // namespace fenrik
