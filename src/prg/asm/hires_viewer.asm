; Hires bitmap viewer: started from BASIC with RUN (the BASIC line below holds SYS), it shows the
; hires picture appended after its code on a black border, waits for a key, then gives the text
; screen back and returns to BASIC.
;
; Appended at label "picture", the Art Studio layout without its load address:
;   +0     8000 bytes bitmap, 8 bytes per character cell, cells left to right, top to bottom
;   +8000  1000 bytes video matrix: high nibble colour of a set bit, low nibble of a clear bit

        .cpu "6502"
        .include "c64.asm"

; --- where the picture is shown ---
; VIC bank 1, $4000-$7fff, as the Koala viewer uses it: the video matrix at $5c00, the bitmap at
; $6000. Hires bitmap mode reads no colour RAM.
bank_base      = $4000
bank_bits      = %10            ; CIA 2 value for bank 1 (3 - bank number)
screen         = $5c00
bitmap         = $6000
border         = 0              ; black: no hires layout stores a border colour of its own

        #basic_sys_line start

start
        lda #text_control1 & ~$10       ; display off while the picture is copied in
        sta vic_control1

        #copy_block picture, bitmap, 8000
        #copy_block picture + 8000, screen, 1000

        lda #border
        sta vic_border

        #select_vic_bank bank_bits

        lda #((screen - bank_base) / $0400) << 4 | ((bitmap - bank_base) / $2000) << 3
        sta vic_memory
        lda #text_control2              ; hires, 40 columns
        sta vic_control2
        lda #text_control1 | $20        ; bitmap mode, display on
        sta vic_control1

        #key_then_basic

copy    #copy_routine

picture
