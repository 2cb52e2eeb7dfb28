/* iconv.h -- the iconv calls of win_iconv (GLib's public-domain iconv over
   the Windows code pages), built into libiconv.a by build-deps.sh. */
#ifndef RAVMEL_ICONV_H
#define RAVMEL_ICONV_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef void *iconv_t;
iconv_t iconv_open(const char *tocode, const char *fromcode);
int iconv_close(iconv_t cd);
size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft);
#ifdef __cplusplus
}
#endif
#endif
