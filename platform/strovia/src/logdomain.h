// Log domain of the library's own messages.
#ifndef STROVIA_LOGDOMAIN_H
#define STROVIA_LOGDOMAIN_H

#define STV_LOGDOMAIN "strovia"

#endif
