#	include "core/Types.h"
#  include "search/Score.h"
