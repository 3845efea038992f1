// The transport interface; its meta-object is built from the header.
#include "transport.h"
