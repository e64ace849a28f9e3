; Multicolour bitmap viewer: started from BASIC with RUN (the BASIC line below holds SYS), it
; shows the Koala Painter picture appended after its code, waits for a key, then gives the text
; screen back and returns to BASIC.
;
; Appended at label "picture", the Koala Painter layout without its load address:
;   +0     8000 bytes bitmap, 8 bytes per character cell, cells left to right, top to bottom
;   +8000  1000 bytes video matrix: high nibble colour of pixel pair %01, low nibble of %10
;   +9000  1000 bytes colour RAM: low nibble colour of pixel pair %11
;   +10000    1 byte background colour, pixel pair %00

        .cpu "6502"
        .include "c64.asm"

; --- where the picture is shown ---
; VIC bank 1, $4000-$7fff: the video matrix at $5c00, the bitmap at $6000. BASIC's program and
; variables lie far below, the KERNAL uses none of it, and the character ROM does not show
; through in this bank (it does only in banks 0 and 2).
bank_base      = $4000
bank_bits      = %10            ; CIA 2 value for bank 1 (3 - bank number)
screen         = $5c00
bitmap         = $6000

        #basic_sys_line start

start
        lda #text_control1 & ~$10       ; display off while the picture is copied in
        sta vic_control1

        #copy_block picture, bitmap, 8000
        #copy_block picture + 8000, screen, 1000
        #copy_block picture + 9000, colour_ram, 1000

        lda picture + 10000             ; the border shows the background colour too
        sta vic_border
        sta vic_background

        #select_vic_bank bank_bits

        lda #((screen - bank_base) / $0400) << 4 | ((bitmap - bank_base) / $2000) << 3
        sta vic_memory
        lda #text_control2 | $10        ; multicolour
        sta vic_control2
        lda #text_control1 | $20        ; bitmap mode, display on
        sta vic_control1

        #key_then_basic

copy    #copy_routine

picture
