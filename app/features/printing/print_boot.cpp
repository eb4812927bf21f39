#include "app/features/printing/print_boot.h"

namespace tovra::app::features::printing {

shell::Provider<bool> printBootProvider("printBootProvider", [](shell::Ref&) { return false; });

}  // namespace tovra::app::features::printing
